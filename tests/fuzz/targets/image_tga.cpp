// TGA pictures.
#include <string>
#include <vector>

#include "platform/graphics/codecs/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;  // the reason of a file of the kind that is not read
  DecodeTga(std::vector<uint8_t>(data, data + size), nullptr, &why);
  return 0;
}
