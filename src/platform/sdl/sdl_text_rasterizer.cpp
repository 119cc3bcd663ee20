/*
 * Turns strings into textures of white glyphs through SDL_ttf and keeps them for reuse. A request
 * by font path, pixel size and text goes through Entry, which finds the cached run or opens the
 * font and has Make render it; MakeOutline then works from the alpha bytes kept beside that run.
 * Runs are handed out as shared pointers, and NextFrame weighs their reference counts against the
 * frame counter to decide which to drop. Textures belong to the texture cache, which has to
 * outlive this object because the destructor still removes them there.
 */
#include "platform/sdl/sdl_text_rasterizer.hpp"

#include "platform/core/log.hpp"
#include "platform/render/outline_mask.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {
// A run nobody holds and nobody asked for during this many frames is dropped; sweeps run every
// kRunSweepEvery frames.
constexpr std::uint64_t kRunUnusedFrames = 120;
constexpr std::uint64_t kRunSweepEvery = 30;
// Callers' sizes are clamped to 1 through this before any lookup, so 5000 and 1024 share one
// entry.
constexpr int kMaxPixelSize = 1024;
// Outline widths closer than this many steps a pixel share one outline.
constexpr float kOutlineWidthSteps = 64;
}  // namespace

SdlTextRasterizer::SdlTextRasterizer(SdlTextureCache& textures, std::string font)
    : textures(textures), defaultFont(font.empty() ? kFallbackFont : std::move(font)) {
    // SDL_ttf counts its starts. A throw here skips the destructor, so the TTF_Quit there pairs
    // only with a start that succeeded.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, entry] : runs) Drop(entry);
    fonts.clear();  // closes every font while SDL_ttf still runs
    TTF_Quit();
}

void SdlTextRasterizer::SetDefaultFontPath(std::string path) {
    defaultFont = path.empty() ? kFallbackFont : std::move(path);
}

const SdlTextRasterizer::Font* SdlTextRasterizer::OpenFont(const std::string& fontPath, int pixelSize) {
    // Resolved before the key is built, so an empty path and the default font's own path share one
    // open font.
    const std::string& path = fontPath.empty() ? defaultFont : fontPath;
    auto key = std::make_pair(path, pixelSize);
    // An entry without a font is a remembered failure and is answered without trying the file
    // again.
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.font ? &it->second : nullptr;
    // FontFile refuses sizes beyond an int, which the cast below relies on. The 1 passed to
    // TTF_OpenFontRW makes SDL_ttf close the stream itself.
    const std::shared_ptr<const std::string> bytes = FontFile(path);
    // A file that cannot be read is opened by name, so that SDL_ttf's own error says what is wrong.
    TTF_Font* font = bytes ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize)
                           : TTF_OpenFont(path.c_str(), pixelSize);
    if (font) {
        // The font reads from the bytes for as long as it is open.
        auto close = [bytes](TTF_Font* open) { TTF_CloseFont(open); };
        // Map nodes stay put, so this pointer survives later insertions and holds until the fonts
        // are cleared.
        return &(fonts[key] = Font{std::shared_ptr<TTF_Font>(font, close), path});
    }
    // Keyed by path alone: a file failing at several sizes is logged once.
    if (reportedFonts.insert(path).second) Log::Error("Font " + path + ": cannot open: " + TTF_GetError());
    // The recursive call resolves to the default font, fails this test and so goes no deeper.
    if (path != defaultFont) {
        // Remember the fallback under the missing path, so the failure is looked up only once.
        const Font* fallback = OpenFont(defaultFont, pixelSize);
        // The copy shares the fallback's font and keeps its path, so runs made with it name the
        // file actually opened.
        fonts[key] = fallback ? *fallback : Font{};
        return fallback;
    }
    fonts[key] = Font{};
    return nullptr;
}

std::shared_ptr<const std::string> SdlTextRasterizer::FontFile(const std::string& path) {
    if (auto it = fontFiles.find(path); it != fontFiles.end()) return it->second;
    // The slot is filed before reading; each failure below leaves it null, and the file is not
    // read again.
    std::shared_ptr<const std::string>& kept = fontFiles[path];
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) return kept;
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    // Kept only after a complete read; a short one leaves the slot null.
    if (in.read(bytes->data(), static_cast<std::streamsize>(size))) kept = std::move(bytes);
    return kept;
}

namespace {
// The alpha bytes of a surface, row by row without padding.
std::vector<std::uint8_t> AlphaOf(SDL_Surface* surface) {
    std::vector<std::uint8_t> alpha;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The empty result fails the size check in MakeOutline, which then makes no outline.
    if (!argb) return alpha;
    SDL_LockSurface(argb);
    alpha.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may exceed four per pixel, so rows are stepped in bytes
        // before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        std::uint8_t* to = &alpha[static_cast<std::size_t>(y) * argb->w];
        for (int x = 0; x < argb->w; ++x) to[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    // Only the converted copy is freed; the surface passed in stays the caller's.
    if (argb != surface) SDL_FreeSurface(argb);
    return alpha;
}

// A white picture with the mask's coverage in alpha.
SDL_Surface* WhiteSurface(const OutlineMask& mask) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.Width(), mask.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.Height(); ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        // Coverage 0x80 becomes 0x80FFFFFF; the colour stays white even at zero coverage.
        for (int x = 0; x < mask.Width(); ++x) row[x] = Uint32{mask.At(x, y)} << 24 | 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface);
    return surface;
}
}  // namespace

void SdlTextRasterizer::Make(RunEntry& entry, const Font& font, int pixelSize, const std::string& text) {
    auto run = std::make_shared<TextRun>();
    // Stored before anything can fail, so every entry Make returns from has a run to hand out.
    entry.run = run;
    run->text = text;
    run->fontPath = font.path;
    run->pixelSize = pixelSize;
    run->ascent = TTF_FontAscent(font.font.get());
    run->height = TTF_FontHeight(font.font.get());
    // Empty text has metrics but no texture; SDL_ttf would treat its zero width as an error.
    if (text.empty()) return;
    ++rasters;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font.font.get(), text.c_str(), SDL_Color{255, 255, 255, 255});
    // The entry stays cached without a texture, so the failure is not retried or logged again
    // until the run is swept.
    if (!surface) {
        Log::Error("Text \"" + text + "\": cannot render: " + TTF_GetError());
        return;
    }
    run->width = surface->w;
    run->height = surface->h;
    run->texture = textures.AddSurface(surface);
    entry.alpha = AlphaOf(surface);
    SDL_FreeSurface(surface);
}

std::shared_ptr<TextRun> SdlTextRasterizer::MakeOutline(const RunEntry& entry, float widthPixels) {
    const TextRun& run = *entry.run;
    auto outline = std::make_shared<TextRun>(run);
    // The copy must not keep the glyphs' texture id, or forgetting the outline would remove the
    // run's own texture.
    outline->texture = kNoTexture;
    // The mask reads width times height bytes, so the alpha has to be exactly that long.
    if (run.texture == kNoTexture || entry.alpha.size() != static_cast<std::size_t>(run.width) * run.height)
        return outline;
    ++outlinesMade;
    const OutlineMask mask(entry.alpha.data(), run.width, run.height, 1, run.width, widthPixels);
    outline->width = mask.Width();
    outline->height = mask.Height();
    // The baseline moves down by the margin in the larger picture: ascent 20 with margin 3 gives
    // 23.
    outline->ascent = run.ascent + mask.Margin();
    outline->margin = mask.Margin();
    SDL_Surface* surface = WhiteSurface(mask);
    if (!surface) {
        Log::Error("Text \"" + run.text + "\": cannot make its outline: " + SDL_GetError());
        return outline;
    }
    outline->texture = textures.AddSurface(surface);
    SDL_FreeSurface(surface);
    return outline;
}

SdlTextRasterizer::RunEntry* SdlTextRasterizer::Entry(const std::string& fontPath, int pixelSize, std::string_view utf8) {
    auto key = std::make_tuple(fontPath, pixelSize, std::string(utf8));
    if (auto it = runs.find(key); it != runs.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    const Font* font = OpenFont(fontPath, pixelSize);
    // Nothing is filed in this case; OpenFont already remembers the failure.
    if (!font) return nullptr;
    RunEntry& entry = runs[key];
    Make(entry, *font, pixelSize, std::get<2>(key));
    entry.lastUsed = frame;
    return &entry;
}

std::shared_ptr<const TextRun> SdlTextRasterizer::Rasterize(const std::string& fontPath, int pixelSize,
                                                            std::string_view utf8) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (RunEntry* entry = Entry(fontPath, pixelSize, utf8)) return entry->run;
    // Callers get an uncached run carrying their text, path and clamped size instead of null.
    return std::make_shared<TextRun>(TextRun{std::string(utf8), fontPath, pixelSize});
}

std::shared_ptr<const TextRun> SdlTextRasterizer::RasterizeOutline(const std::string& fontPath, int pixelSize,
                                                                   std::string_view utf8, float widthPixels) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    RunEntry* entry = Entry(fontPath, pixelSize, utf8);
    if (!entry) return std::make_shared<TextRun>(TextRun{std::string(utf8), fontPath, pixelSize});
    // The sign is dropped and the width rounded: 1.51 gives 96.64, so key 97.
    const int widthKey = static_cast<int>(std::lround(std::abs(widthPixels) * kOutlineWidthSteps));
    std::shared_ptr<TextRun>& outline = entry->outlines[widthKey];
    // Made from the rounded width, 97 / 64 = 1.515625, so the result does not depend on which
    // nearby width came first.
    if (!outline) outline = MakeOutline(*entry, static_cast<float>(widthKey) / kOutlineWidthSteps);
    return outline;
}

Vec2 SdlTextRasterizer::Measure(const std::string& fontPath, int pixelSize, std::string_view utf8) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const Font* font = OpenFont(fontPath, pixelSize);
    if (!font) return {};
    // Empty text measures zero wide but one font height tall.
    int w = 0, h = TTF_FontHeight(font->font.get());
    std::string text(utf8);
    if (!text.empty()) TTF_SizeUTF8(font->font.get(), text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

FontMetrics SdlTextRasterizer::Metrics(const std::string& fontPath, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const Font* font = OpenFont(fontPath, pixelSize);
    if (!font) return {};
    // SDL_ttf gives the descent as negative below the baseline; -5 is returned as 5.
    return {TTF_FontAscent(font->font.get()), -TTF_FontDescent(font->font.get()), TTF_FontLineSkip(font->font.get())};
}

void SdlTextRasterizer::Forget(const std::shared_ptr<TextRun>& run) {
    if (!run) return;
    if (run->texture != kNoTexture) textures.Remove(run->texture);
    // Holders share this object, so they see the texture gone, and a second call removes nothing.
    run->texture = kNoTexture;
}

void SdlTextRasterizer::Drop(RunEntry& entry) {
    Forget(entry.run);
    for (auto& [width, outline] : entry.outlines) Forget(outline);
}

bool SdlTextRasterizer::RunEntry::Held() const {
    // The entry itself accounts for one reference; more means an outside holder. One held outline
    // keeps the whole entry, glyph texture included.
    return run.use_count() > 1 ||
           std::any_of(outlines.begin(), outlines.end(), [](const auto& o) { return o.second.use_count() > 1; });
}

void SdlTextRasterizer::NextFrame() {
    ++frame;
    if (frame % kRunSweepEvery != 0) return;
    for (auto it = runs.begin(); it != runs.end();) {
        RunEntry& e = it->second;
        // A run last asked for in frame 10 is due from frame 130 and goes at the next sweep, 150,
        // if nobody holds it.
        if (e.Held() || e.lastUsed + kRunUnusedFrames > frame) {
            ++it;
            continue;
        }
        // Textures are removed while the entry still has their ids; erasing comes after.
        Drop(e);
        it = runs.erase(it);
    }
}

}  // namespace platform
