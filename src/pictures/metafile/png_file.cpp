// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/metafile/png_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <zlib.h>

namespace vkr::metafile {
namespace {

// Encodes a rectangle of a bitmap as a complete PNG held in a string. pngFile first scans the
// rectangle for transparency to choose between RGB and RGBA, then turns the premultiplied pixels
// back into straight colour and hands them to a Deflater row by row. The compressed rows become a
// single IDAT chunk, which putChunk frames with its length and checksum as it does the header and
// the end. The Deflater's finish has to follow the last add, because it ends the stream and gives
// the output away.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(value >> shift & 0xFF);
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, std::uint32_t(data.size()));
    // The checksum covers the type and the data but not the length before them.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), uInt(type.size()));
    // zlib takes a null buffer for a request of the first value.
    if (!data.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
    out += type;
    out += data;
    putBigEndian(out, std::uint32_t(crc));
}

// Straight colour from premultiplied, rounded.
std::uint8_t unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
    // With alpha 128, a channel of 64 gives (16320 + 64) / 128 = 128. The cap catches a channel
    // above its alpha; alpha itself must not be zero.
    return std::uint8_t(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// The rows, each after its filter byte (none), deflated.
class Deflater {
  public:
    Deflater() { deflateInit(&stream_, Z_DEFAULT_COMPRESSION); }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void add(std::string_view bytes, int flush = Z_NO_FLUSH) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream_.avail_in = uInt(bytes.size());
        // A buffer filled to the brim may mean more output is waiting, so deflate runs again until
        // it leaves room.
        do {
            stream_.next_out = buffer_.data();
            stream_.avail_out = uInt(buffer_.size());
            deflate(&stream_, flush);
            out_.append(reinterpret_cast<const char*>(buffer_.data()),
                        buffer_.size() - stream_.avail_out);
        } while (stream_.avail_out == 0);
    }
    std::string finish() {
        add({}, Z_FINISH);
        return std::move(out_);
    }

  private:
    z_stream stream_{};
    std::array<Bytef, 1 << 16> buffer_{};
    std::string out_;
};

}  // namespace

std::string pngFile(const Bitmap& bitmap, int left, int top, int width, int height) {
    bool opaque = true;
    for (int y = top; y < top + height && opaque; ++y) {
        const std::uint32_t* row = bitmap.row(y) + left;
        opaque =
            std::all_of(row, row + width, [](std::uint32_t pixel) { return pixel >> 24 == 255; });
    }
    Deflater deflater;
    std::string line;
    line.reserve(1 + std::size_t(width) * 4);
    for (int y = top; y < top + height; ++y) {
        line.assign(1, '\0');
        const std::uint32_t* row = bitmap.row(y) + left;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x], alpha = pixel >> 24;
            // A fully transparent pixel is written as zeros, which also keeps the division by
            // alpha from meeting a zero.
            for (const int shift : {16, 8, 0})
                line += char(alpha == 0 ? 0 : unpremultiplied(pixel >> shift & 0xFF, alpha));
            if (!opaque) line += char(alpha);
        }
        deflater.add(line);
    }

    std::string header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    constexpr char bitDepth = 8, rgb = 2, rgba = 6;
    header += {bitDepth, opaque ? rgb : rgba, 0, 0, 0};
    std::string file("\x89PNG\r\n\x1A\n", 8);
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", deflater.finish());
    putChunk(file, "IEND", {});
    return file;
}

}  // namespace vkr::metafile
