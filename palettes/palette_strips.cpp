// Draws the strip of each palette file named on the command line (the whole colour table,
// as the palette editor shows it) into OUTPUT-FOLDER/NAME.png: the README's pictures of
// the shipped palettes.
//
// usage: palette-strips OUTPUT-FOLDER FILE.map...
#include <cstdio>
#include <exception>
#include <string>

#include "files/image_file.h"
#include "files/map_file.h"
#include "render/palette_strip.h"

int main(int argc, char **argv) {
  using namespace kaleidra;
  if (argc < 3) {
    std::fprintf(stderr, "usage: palette-strips OUTPUT-FOLDER FILE.map...\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    try {
      const appliedPalette palette = applyPaletteRows(readMapFile(path));
      std::string name = path.substr(path.find_last_of('/') + 1);
      name = name.substr(0, name.find_last_of('.'));
      writeImageFile(folder + "/" + name + ".png", colorTableStrip(palette.colorTable, 384, 20));
    } catch (const std::exception &e) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
      return 1;
    }
  }
  return 0;
}
