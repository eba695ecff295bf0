// The desktop's and headless builds' picture files: PNG through libpng.
#include "engine/picture_file.h"

namespace engine {

bool readPictureFile(const std::string& path, Image* image, std::string* error) {
    return loadPng(path, image, error);
}

bool writePictureFile(const std::string& path, const Image& image, std::string* error) {
    return savePng(path, image, error);
}

}  // namespace engine
