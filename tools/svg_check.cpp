// svg_check: rasterises sprites with SDL_image (the same SVG path the game uses), writes PNG
// previews and checks what the game relies on.
//
//   svg_check [--out DIR] [--height N] FILE.svg...   check and (with --out) write DIR/NAME.png
//   svg_check --render FILE.svg W H OUT.png          render one file at W x H to a PNG
//
// Checks, per file: the root has width, height and viewBox; no element the rasteriser
// ignores (text, filters, use, clip paths, masks, patterns, style sheets, images); it
// rasterises to a surface that is not blank. Files named bg_* must also be a band of rows cut
// from a 2:1 canvas (the generator writes only the rows a layer paints, at their place in the
// full canvas) and tile seamlessly: the step from the last column to the first may not be much
// larger than the steps between neighbouring columns inside the picture.
// Exit status: 0 if every file passed, 1 otherwise.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;  // straight alpha
  const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

SDL_Surface* Rasterise(const std::string& text, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

Image ToImage(SDL_Surface* s) {
  Image img;
  img.w = s->w;
  img.h = s->h;
  img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < img.h; ++y) {
    const auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    std::copy(row, row + img.w * 4, img.rgba.begin() + static_cast<long>(y) * img.w * 4);
  }
  SDL_UnlockSurface(s);
  return img;
}

// Mean difference of premultiplied colour between two columns, 0..255.
double ColumnDiff(const Image& img, int a, int b) {
  double sum = 0;
  for (int y = 0; y < img.h; ++y) {
    const unsigned char* p = img.At(a, y);
    const unsigned char* q = img.At(b, y);
    for (int c = 0; c < 3; ++c) sum += std::abs(p[c] * p[3] / 255.0 - q[c] * q[3] / 255.0);
    sum += std::abs(static_cast<double>(p[3]) - q[3]);
  }
  return sum / (img.h * 4.0);
}

bool HasAttr(const std::string& root, const char* name) {
  return root.find(std::string(" ") + name + "=") != std::string::npos;
}

// The four numbers of the root's viewBox, or nothing when it has none that reads as four numbers.
std::optional<std::array<double, 4>> ViewBox(const std::string& root) {
  const auto at = root.find(" viewBox=\"");
  if (at == std::string::npos) return std::nullopt;
  std::istringstream in(root.substr(at + 10, root.find('"', at + 10) - (at + 10)));
  std::array<double, 4> box{};
  for (double& v : box)
    if (!(in >> v)) return std::nullopt;
  return box;
}

// A background layer is the band of rows it paints, cut from the full 2:1 canvas that the stage
// shows as its whole height: the band spans the canvas's width from its left edge and stays inside
// its height, so that placed at its rows it stands where the full canvas would.
std::string BackgroundBandFault(const std::string& root, const Image& img) {
  const auto box = ViewBox(root);
  if (!box) return "background has no viewBox of four numbers";
  const auto [x, y, w, h] = *box;
  const double canvasHeight = w / 2;
  if (x != 0 || y < 0 || h <= 0 || y + h > canvasHeight) {
    char why[160];
    std::snprintf(why, sizeof why, "background is not a band of a 2:1 canvas (viewBox %g %g %g %g)", x, y, w, h);
    return why;
  }
  if (std::abs(img.w - img.h * w / h) > 1)
    return "background rasterises at " + std::to_string(img.w) + "x" + std::to_string(img.h) +
           ", not in its viewBox's proportions";
  return "";
}

bool CheckFile(const std::string& path, const std::string& out_dir, int height) {
  const std::string name = BaseName(path);
  const std::string text = ReadAll(path);
  bool ok = true;
  auto fail = [&](const std::string& why) {
    std::printf("FAIL %-24s %s\n", name.c_str(), why.c_str());
    ok = false;
  };
  if (text.empty()) {
    fail("cannot read or empty");
    return false;
  }
  auto open = text.find("<svg");
  auto close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos) {
    fail("no <svg> root");
    return false;
  }
  const std::string root = text.substr(open, close - open);
  for (const char* a : {"width", "height", "viewBox"})
    if (!HasAttr(root, a)) fail(std::string("root lacks ") + a);
  for (const char* bad : {"<text", "<filter", "filter=", "<use", "<clipPath", "clip-path=", "<mask", "mask=",
                          "<pattern", "<style", "<image", "class="})
    if (text.find(bad) != std::string::npos) fail(std::string("uses unsupported ") + bad);

  SDL_Surface* s = Rasterise(text, 0, height);
  if (!s) {
    fail(std::string("rasterise: ") + IMG_GetError());
    return false;
  }
  Image img = ToImage(s);
  long opaque = 0;
  for (int i = 0; i < img.w * img.h; ++i) opaque += img.rgba[static_cast<size_t>(i) * 4 + 3] > 8;
  const double coverage = static_cast<double>(opaque) / (img.w * img.h);
  if (opaque == 0) fail("blank picture");

  std::string extra;
  if (name.rfind("bg_", 0) == 0) {
    if (const std::string fault = BackgroundBandFault(root, img); !fault.empty()) fail(fault);
    const double seam = ColumnDiff(img, img.w - 1, 0);
    std::vector<double> steps;
    for (int x = 0; x + 1 < img.w; ++x) steps.push_back(ColumnDiff(img, x, x + 1));
    std::sort(steps.begin(), steps.end());
    const double typical = steps[steps.size() * 99 / 100];  // 99th percentile inner step
    char buf[128];
    std::snprintf(buf, sizeof buf, " seam %.3f (inner steps p99 %.3f)", seam, typical);
    extra = buf;
    if (seam > std::max(2.0 * typical, 0.5)) fail("left and right edges do not match:" + extra);
  }
  if (!out_dir.empty()) {
    const std::string png = out_dir + "/" + name + ".png";
    if (IMG_SavePNG(s, png.c_str()) != 0) fail("cannot write " + png);
  }
  SDL_FreeSurface(s);
  if (ok) std::printf("ok   %-24s %4dx%-4d covered %5.1f%%%s\n", name.c_str(), img.w, img.h, coverage * 100, extra.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 2;
  }
  IMG_Init(IMG_INIT_PNG);
  std::vector<std::string> files;
  std::string out_dir;
  int height = 256;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--render" && i + 4 < argc) {
      const std::string text = ReadAll(argv[i + 1]);
      SDL_Surface* s = Rasterise(text, std::atoi(argv[i + 2]), std::atoi(argv[i + 3]));
      if (!s) {
        std::fprintf(stderr, "cannot rasterise %s: %s\n", argv[i + 1], IMG_GetError());
        return 1;
      }
      const int rc = IMG_SavePNG(s, argv[i + 4]);
      std::printf("rendered %s -> %s (%dx%d)\n", argv[i + 1], argv[i + 4], s->w, s->h);
      SDL_FreeSurface(s);
      return rc == 0 ? 0 : 1;
    } else if (a == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (a == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: svg_check [--out DIR] [--height N] FILE.svg...\n"
                         "       svg_check --render FILE.svg W H OUT.png\n");
    return 2;
  }
  int failed = 0;
  for (const auto& f : files) failed += !CheckFile(f, out_dir, height);
  std::printf("%zu passed, %d failed\n", files.size() - failed, failed);
  IMG_Quit();
  SDL_Quit();
  return failed ? 1 : 0;
}
