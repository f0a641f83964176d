// Entry point: parses the command line, picks the backends and runs the main loop.
#include <cstdio>

int main(int, char**) {
  std::puts("ragbrawl: the engine is being assembled");
  return 0;
}
