// page_pictures.js - the browser side of page_pictures.h, as an Emscripten
// JavaScript library: the page's decoded picture of a file
// (Module.pedimoraFiles.picture, site/page.js) put into a new texture.

mergeInto(LibraryManager.library, {
  pedimora_upload_page_picture__deps: ['$GL'],
  pedimora_upload_page_picture: function(file, size, failure, failureBytes) {
    var files = Module['pedimoraFiles'];
    var picture = files ? files['picture'](UTF8ToString(file)) : null;
    if (!picture || !picture['bitmap']) {
      stringToUTF8(picture ? picture['failure'] : 'the page has no picture of that name', failure, failureBytes);
      return 0;
    }
    var bitmap = picture['bitmap'];
    var texture = GLctx.createTexture();
    GLctx.bindTexture(GLctx.TEXTURE_2D, texture);
    // A bitmap keeps the pixels it was decoded to (not premultiplied, no
    // colour conversion); the unpacking settings below are those of any
    // other upload, said again for an engine that applies them to bitmaps.
    GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, false);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    GLctx.pixelStorei(GLctx.UNPACK_COLORSPACE_CONVERSION_WEBGL, GLctx.NONE);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, bitmap);
    GLctx.pixelStorei(GLctx.UNPACK_COLORSPACE_CONVERSION_WEBGL, GLctx.BROWSER_DEFAULT_WEBGL);
    var name = GL.getNewId(GL.textures);
    texture.name = name;
    GL.textures[name] = texture;
    HEAP32[size >> 2] = bitmap.width;
    HEAP32[(size >> 2) + 1] = bitmap.height;
    return name;
  },
});
