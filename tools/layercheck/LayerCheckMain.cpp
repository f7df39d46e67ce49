// Fails when a file under src/X includes a file of src/Y and Y stands above X
// in the layer diagram of docs/architecture.md, or when a source file belongs
// to no layer there. Usage: velmora_layercheck <repository root>
#include <iostream>

#include "layercheck/LayerCheck.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmora_layercheck <repository root>\n";
    return 2;
  }
  return velmora::layercheck::LayerCheck::Run(argv[1], std::cout);
}
