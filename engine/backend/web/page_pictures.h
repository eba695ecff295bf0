// page_pictures.h - the pictures the page decoded, uploaded as GL textures.
//
// The browser decodes each pack's pictures as the pack arrives, off the
// main thread (createImageBitmap, site/page.js), and keeps them while the
// page is open; the program carries no PNG decoder. A picture goes from the
// page straight into a texture of the current WebGL context, its pixels
// neither premultiplied nor converted to another colour space, as libpng
// gives them on the desktop, and never copied into the program's memory.
#pragma once

#include <string>

namespace engine {

struct PagePicture {
    unsigned texture = 0;  // a GL texture name; 0 when there is none
    int width = 0, height = 0;
    std::string failure;  // why there is none
};

// A new texture of the current context holding the picture the page decoded
// for this file under the asset root, bound; or none, saying why.
PagePicture uploadPagePicture(const std::string& file);

}  // namespace engine
