#pragma once

#include "platform/render/text_rasterizer.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace platform {

class SdlTextureCache;

// Text through SDL_ttf: white glyphs rendered blended (anti-aliased, alpha coverage).
class SdlTextRasterizer : public TextRasterizer {
public:
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // `defaultFont` empty: the fallback font. Throws std::runtime_error when SDL_ttf cannot start.
    SdlTextRasterizer(SdlTextureCache& textures, std::string defaultFont);
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    std::shared_ptr<const TextRun> Rasterize(const std::string& fontPath, int pixelSize, std::string_view utf8) override;
    std::shared_ptr<const TextRun> RasterizeOutline(const std::string& fontPath, int pixelSize, std::string_view utf8,
                                                    float widthPixels) override;
    Vec2 Measure(const std::string& fontPath, int pixelSize, std::string_view utf8) override;
    FontMetrics Metrics(const std::string& fontPath, int pixelSize) override;
    const std::string& DefaultFontPath() const override { return defaultFont; }
    void SetDefaultFontPath(std::string path) override;

    // Marks the start of a frame for the dropping of unused runs.
    void NextFrame();
    std::size_t CachedRuns() const { return runs.size(); }
    // How many runs were rasterised so far.
    std::uint64_t RasterCount() const { return rasters; }
    // How many outlines were made so far.
    std::uint64_t OutlineCount() const { return outlinesMade; }

private:
    struct Font {
        // Shared, because a path that cannot be opened is filed with the fallback's font: the last
        // holder closes it, once.
        std::shared_ptr<_TTF_Font> font;
        std::string path;  // the file actually opened
    };
    struct RunEntry {
        std::shared_ptr<TextRun> run;
        // The glyphs' coverage, run->width bytes a row, kept for making outlines without rendering again.
        std::vector<std::uint8_t> alpha;
        // By width in 1/kOutlineWidthSteps of a pixel.
        std::map<int, std::shared_ptr<TextRun>> outlines;
        std::uint64_t lastUsed = 0;
        bool Held() const;
    };
    const Font* OpenFont(const std::string& fontPath, int pixelSize);
    // The bytes of a font file, read once for every size of it: from memory, FreeType reads a glyph
    // without a seek and a read of the file each time. Null when the file cannot be read.
    std::shared_ptr<const std::string> FontFile(const std::string& path);
    // The cache entry of a run, made when missing; null when no font opens.
    RunEntry* Entry(const std::string& fontPath, int pixelSize, std::string_view utf8);
    void Make(RunEntry& entry, const Font& font, int pixelSize, const std::string& text);
    std::shared_ptr<TextRun> MakeOutline(const RunEntry& entry, float widthPixels);
    // Removes the run's texture; a holder that outlives the cache keeps a run that draws nothing.
    void Forget(const std::shared_ptr<TextRun>& run);
    void Drop(RunEntry& entry);

    SdlTextureCache& textures;
    std::string defaultFont;
    std::map<std::string, std::shared_ptr<const std::string>> fontFiles;
    std::map<std::pair<std::string, int>, Font> fonts;
    std::map<std::tuple<std::string, int, std::string>, RunEntry> runs;
    std::set<std::string> reportedFonts;
    std::uint64_t frame = 0;
    std::uint64_t rasters = 0;
    std::uint64_t outlinesMade = 0;
};

}  // namespace platform
