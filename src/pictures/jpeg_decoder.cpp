// SPDX-License-Identifier: GPL-2.0-or-later
// JPEG through libjpeg itself. Its fatal errors longjmp back into Decompressor::run, so the
// steps run there hold nothing that needs a destructor.

#include <QSysInfo>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "pictures/decoders.h"

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>

namespace vkr {
namespace {

// libjpeg-turbo sets the fourth byte to 0xFF only in the layouts with alpha, and 0xFF there is
// what makes a pixel a valid Format_RGB32 value.
constexpr J_COLOR_SPACE rgb32Layout =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are not failures: a truncated file shows what decoded, the rest grey, as a picture
// that was cut short on its way to the author's disk still mostly shows.
void ignoreMessage(j_common_ptr) {}

class Decompressor {
  public:
    Decompressor() {
        info_.err = jpeg_std_error(&errors_.base);
        errors_.base.error_exit = jumpBack;
        errors_.base.output_message = ignoreMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // False when libjpeg gave up on the data.
    template <typename Step>
    bool run(Step step) {
        if (setjmp(errors_.jump) != 0) return false;
        step(&info_);
        return true;
    }

  private:
    jpeg_decompress_struct info_{};
    ErrorManager errors_{};
};

bool hasInkChannels(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// libjpeg's own buffers beside the image: a progressive picture of the largest size keeps
// all its coefficients, two bytes a sample. Past this libjpeg gives up rather than
// allocating.
constexpr long kLargestWorkingMemory = 512L << 20;

void readHeader(j_decompress_ptr info, const QByteArray& bytes) {
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = kLargestWorkingMemory;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
}

void start(j_decompress_ptr info) {
    // libjpeg turns YCCK into CMYK but not CMYK into RGB; cmykToRgb does that.
    info->out_color_space = hasInkChannels(*info) ? JCS_CMYK : rgb32Layout;
    jpeg_start_decompress(info);
}

// Adobe's writers, which the Adobe marker names, store CMYK inverted: 255 means no ink.
void cmykToRgb(const JSAMPLE* cmyk, QRgb* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        const int flip = inverted ? 0 : 255;
        const int c = cmyk[0] ^ flip, m = cmyk[1] ^ flip, y = cmyk[2] ^ flip, k = cmyk[3] ^ flip;
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

void readRows(j_decompress_ptr info, JSAMPROW* rows) {
    while (info->output_scanline < info->output_height) {
        const JDIMENSION first = info->output_scanline;
        if (jpeg_read_scanlines(info, rows + first, info->output_height - first) == 0) return;
    }
}

void readInkRows(j_decompress_ptr info, JSAMPROW* rows, JSAMPROW inkRow) {
    const bool inverted = info->saw_Adobe_marker;
    while (info->output_scanline < info->output_height) {
        auto* out = reinterpret_cast<QRgb*>(rows[info->output_scanline]);
        if (jpeg_read_scanlines(info, &inkRow, 1) == 0) return;
        cmykToRgb(inkRow, out, info->output_width, inverted);
    }
}

}  // namespace

// The size is checked between the header and the start, which allocates libjpeg's buffers.
Decoded readJpeg(const QByteArray& bytes) {
    Decompressor jpeg;
    JDIMENSION width = 0, height = 0;
    bool ink = false;
    if (!jpeg.run([&](j_decompress_ptr info) { readHeader(info, bytes); })) return {};
    const bool started = jpeg.run([&](j_decompress_ptr info) {
        width = info->image_width;
        height = info->image_height;
        if (!withinRasterLimits(width, height)) return;
        start(info);
        width = info->output_width;
        height = info->output_height;
        ink = hasInkChannels(*info);
    });
    if (!started) return {};
    // libjpeg's dimensions stop at 65500, far inside int.
    if (!withinRasterLimits(width, height)) return Decoded::refused(QSize(int(width), int(height)));

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    // libjpeg writes straight into the image's lines.
    std::vector<JSAMPROW> rows(height);
    uchar* const top = image.bits();
    for (JDIMENSION y = 0; y < height; ++y)
        rows[y] = top + qsizetype(y) * image.bytesPerLine();
    std::vector<JSAMPLE> inkRow(ink ? std::size_t(width) * 4 : 0);

    const bool decoded = jpeg.run([&](j_decompress_ptr info) {
        if (ink) {
            readInkRows(info, rows.data(), inkRow.data());
        } else {
            readRows(info, rows.data());
        }
    });
    return decoded ? Decoded::of(std::move(image)) : Decoded();
}

}  // namespace vkr
