/*
 * Converts pictures between bytes and QImage, with libjpeg for JPEG and Qt for other formats.
 * Decoding and encoding take the same course: install the error handlers, set the jump point,
 * create the libjpeg object, move one row at a time between it and a QImage, then destroy it. A
 * fatal libjpeg error jumps back to that point and the caller gets an empty result.
 */
#include "platform/ui/Jpeg.h"

#include <cstdio>
#include <cstdlib>

#include <csetjmp>
#include <jpeglib.h>

namespace ui {

namespace {

// libjpeg reports a fault by calling error_exit, which must not return: it jumps back to the
// call that started the work. Nothing with a destructor lives between setjmp and that call.
struct ErrorManager {
    // Must stay the first member, because errorExit casts the jpeg_error_mgr pointer held by
    // libjpeg back to ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf back;
};

void errorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void silence(j_common_ptr, int) {}

void installErrors(jpeg_common_struct& info, ErrorManager& errors) {
    // jpeg_std_error fills in every handler, so the two replacements must be set after it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = silence;
}

} // namespace

bool isJpeg(const QByteArray& bytes) {
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QImage decodeJpeg(const QByteArray& bytes) {
    if (!isJpeg(bytes))
        return {};
    QImage image;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    installErrors(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        image = QImage();
        return image;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default output colour space, so RGB is chosen after it and before
    // decompression starts; it gives the three bytes per pixel of Format_RGB888.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    while (!image.isNull() && info.output_scanline < info.output_height) {
        // QImage pads rows to four bytes, so each row is located by scanLine: at width 5, 15 bytes
        // of pixels sit in a 16-byte row.
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

QByteArray encodeJpeg(const QImage& image, int quality) {
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    ErrorManager errors{};
    installErrors(*reinterpret_cast<jpeg_common_struct*>(&info), errors);
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Set after the defaults, which would overwrite it, and clamped: 0 becomes 1 and 150 becomes
    // 100.
    jpeg_set_quality(&info, qBound(1, quality, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // QByteArray copies the bytes, so the buffer libjpeg allocated can be freed next.
    QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return result;
}

QImage decodePicture(const QByteArray& bytes) {
    return isJpeg(bytes) ? decodeJpeg(bytes) : QImage::fromData(bytes);
}

} // namespace ui
