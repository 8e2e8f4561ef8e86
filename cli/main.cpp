// kaleidra-render: draws a configuration file into an image without a window.
#include <cstdio>
#include <cstring>

namespace {

const char usage[] =
    "usage: kaleidra-render [--size N | --size WxH] [--no-rotate] [--info] [--quiet] "
    "INPUT.cfg OUTPUT\n";

}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
  }
  std::fputs(usage, stderr);
  return 2;
}
