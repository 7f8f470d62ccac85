// groove-png-check FILE W H MIN_COLOURS [edges]: exits 0 when the PNG is
// W x H and holds at least MIN_COLOURS distinct colours, so a test can tell a
// drawn frame from a blank or clear-only one. With "edges", no pixel of the
// outermost rows and columns may be black: the game fills the window, or
// its bars show the sky.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

int main(int argc, char** argv) {
  const bool edges = argc == 6 && std::string(argv[5]) == "edges";
  if (argc != 5 && !edges) {
    std::fprintf(stderr, "usage: groove-png-check FILE WIDTH HEIGHT MIN_COLOURS [edges]\n");
    return 2;
  }
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (!loaded) {
    std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return 1;
  int w = std::atoi(argv[2]), h = std::atoi(argv[3]), minColours = std::atoi(argv[4]);
  std::unordered_set<Uint32> colours;
  long blackEdge = 0;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      colours.insert(row[x]);
      const bool edge = x == 0 || y == 0 || x == s->w - 1 || y == s->h - 1;
      if (edge && (row[x] & 0xffffffu) == 0) ++blackEdge;
    }
  }
  std::printf("%s: %d x %d, %zu colours\n", argv[1], s->w, s->h, colours.size());
  bool ok = s->w == w && s->h == h && static_cast<int>(colours.size()) >= minColours;
  SDL_FreeSurface(s);
  if (!ok) std::fprintf(stderr, "expected %d x %d with at least %d colours\n", w, h, minColours);
  if (edges && blackEdge > 0) {
    std::fprintf(stderr, "%ld black pixels along the edges: black bars\n", blackEdge);
    ok = false;
  }
  return ok ? 0 : 1;
}
