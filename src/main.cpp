#include <cstdio>

int main() {
  std::puts("Velmora");
  return 0;
}
