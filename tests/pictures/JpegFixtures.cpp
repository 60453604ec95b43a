// SPDX-License-Identifier: MIT
#include "JpegFixtures.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

namespace JpegFixtures {

namespace {

// Casting `err` back to a Failure works because `manager` is the struct's first member. libjpeg
// requires that error_exit does not return, so setjmp must already have filled `jump` before a
// libjpeg call can fail.
[[noreturn]] void failed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1);
}

void quiet(j_common_ptr)
{
}

} // namespace

jpeg_error_mgr *Catching(Failure &failure)
{
    // jpeg_std_error fills the whole manager, so the two handlers have to be replaced after it;
    // the default error_exit would end the process.
    jpeg_error_mgr *manager = jpeg_std_error(&failure.manager);
    manager->error_exit = failed;
    manager->output_message = quiet;
    return manager;
}

QImage Source(const QSize &size, bool noise)
{
    QImage image(size, QImage::Format_RGB888);
    // The fixed seed makes the noise the same on each call.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const bool cross = x / 7 % 5 == 0 || y / 5 % 7 == 0;
            const int grain = noise ? int(random.bounded(97)) - 48 : 0;
            row[3 * x] = uchar(std::clamp((cross ? 250 : x * 255 / std::max(1, size.width() - 1)) + grain, 0, 255));
            row[3 * x + 1] = uchar(std::clamp((cross ? 20 : y * 255 / std::max(1, size.height() - 1)) - grain, 0, 255));
            // Adding 256 keeps the remainder from going negative when the grain is as low as -48.
            row[3 * x + 2] = uchar((x * 7 + y * 13 + grain + 256) % 256);
        }
    }
    return image;
}

QByteArray Encoded(const Encoding &encoding)
{
    const QImage rgb = Source(encoding.size, encoding.noise);
    const QImage pixels = encoding.components == 1 ? rgb.convertToFormat(QImage::Format_Grayscale8) : rgb;
    jpeg_compress_struct info;
    Failure error;
    info.err = Catching(error);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // The images are made before this point, so a jump back here skips none of their destructors.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(encoding.size.width());
    info.image_height = JDIMENSION(encoding.size.height());
    info.input_components = encoding.components;
    info.in_color_space = encoding.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space and overwrite coding settings, so they come
    // after the former and before everything chosen below.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, encoding.quality, TRUE);
    if (encoding.rgb)
        jpeg_set_colorspace(&info, JCS_RGB);
    if (encoding.components == 3) {
        // Choosing a colour space resets the sampling factors, so these follow it.
        info.comp_info[0].h_samp_factor = encoding.lumaSampling;
        info.comp_info[0].v_samp_factor = encoding.lumaVertical;
    }
    info.restart_interval = unsigned(encoding.restartInterval);
    info.optimize_coding = encoding.optimized ? TRUE : FALSE;
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    // libjpeg keeps only a pointer to the script, so the array lives outside the block that fills
    // it.
    jpeg_scan_info scans[MAX_COMPONENTS];
    if (encoding.scanPerComponent) {
        for (int i = 0; i < info.num_components; ++i)
            scans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
        info.scan_info = scans;
        info.num_scans = info.num_components;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(pixels.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // This copies the bytes, so libjpeg's buffer can be freed next.
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

} // namespace JpegFixtures
