/*
 * Encodes pictures as 8-bit RGBA PNG files and decodes that kind again. Writing puts a filter byte
 * before each row, compresses all rows as one zlib stream and wraps it in chunks, all in memory,
 * so the target file is opened only after encoding has succeeded. Reading walks the chunks, joins
 * the pixel data, inflates it to the size the header implies and undoes the filters from the top
 * row down, because a row may be predicted from the one above. Problems detected on either path
 * are thrown as PngError with the file's name.
 */
#include "player/png_writer.hpp"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

namespace zd {

std::array<uint8_t, 4> Picture::at(int x, int y) const {
  // The caller keeps x and y inside the picture. With a width of 10, pixel (3, 2) starts at byte
  // (2 * 10 + 3) * 4 = 92.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  // Highest byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
uint32_t get_u32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void put_chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its start is noted after the
  // length is written.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  put_u32(out, static_cast<uint32_t>(crc));
}

}  // namespace

void write_png(const std::filesystem::path& file, const Picture& picture) {
  const size_t row = static_cast<size_t>(picture.width) * 4;
  // The row copies below rely on this exact match: a 2 by 3 picture needs 24 bytes. A negative
  // width makes `row` wrap to a huge value, but the first test rejects it before `row` is used.
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != row * static_cast<size_t>(picture.height))
    throw PngError(file.string() + ": the picture's size does not match its pixels");
  // Every row unfiltered (filter byte 0): screenshots compress well enough.
  std::vector<uint8_t> raw;
  raw.reserve((row + 1) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    const auto* begin = picture.rgba.data() + row * static_cast<size_t>(y);
    raw.insert(raw.end(), begin, begin + row);
  }
  // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the size
  // really used, to which the buffer is then cut.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 3) != Z_OK)
    throw PngError(file.string() + ": cannot compress the picture");
  packed.resize(packed_size);

  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  put_u32(header, static_cast<uint32_t>(picture.width));
  put_u32(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  put_chunk(out, "IHDR", header);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", {});

  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Closing flushes the buffered bytes, so a write that fails only then still shows in the test
  // below, as does a file that never opened.
  f.close();
  if (!f) throw PngError(file.string() + ": cannot be written");
}

Picture read_png(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) throw PngError(file.string() + ": cannot be read");
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto bad = [&](const std::string& why) { return PngError(file.string() + ": " + why); };
  if (bytes.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    throw bad("not a PNG file");
  Picture p;
  std::vector<uint8_t> packed;
  // Twelve bytes are the smallest chunk: length, type and CRC with no data. Having that many left
  // also keeps the subtraction in the length check from wrapping below zero.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = get_u32(&bytes[at]);
    if (length > bytes.size() - at - 12) throw bad("a chunk runs past the end of the file");
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const uint8_t* data = &bytes[at + 8];
    if (type == "IHDR") {
      if (length != 13) throw bad("a header of the wrong size");
      p.width = static_cast<int>(get_u32(data));
      p.height = static_cast<int>(get_u32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[12] != 0)
        throw bad("only 8-bit RGBA pictures without interlacing are read");
      // A size past the int range comes out negative and is refused here as well. The upper limit
      // holds the pixels to 16384 * 16384 * 4 bytes, 1 GiB.
      if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384) throw bad("an unlikely picture size");
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so they are joined in file order
      // before inflating.
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  const size_t row = static_cast<size_t>(p.width) * 4;
  std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(p.height));
  uLongf raw_size = static_cast<uLongf>(raw.size());
  // A width still 0 means no header chunk was met. Data that inflates to fewer bytes than the rows
  // need counts as damage too.
  if (p.width == 0 || uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_size != raw.size())
    throw bad("damaged picture data");
  p.rgba.resize(row * static_cast<size_t>(p.height));
  // Holds the row above after its filter is undone; the first row is predicted from zeros.
  std::vector<uint8_t> prev(row, 0);
  for (size_t y = 0; y < static_cast<size_t>(p.height); ++y) {
    const uint8_t filter = raw[y * (row + 1)];
    const uint8_t* in = &raw[y * (row + 1) + 1];
    uint8_t* out = &p.rgba[y * row];
    for (size_t i = 0; i < row; ++i) {
      // Left, above and above-left, taken four bytes back so that each channel is predicted from
      // its own kind; beyond the left edge they count as 0.
      const int a = i >= 4 ? out[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
      int pred = 0;
      switch (filter) {
        case 0: pred = 0; break;
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: {
          // Distances of a, b and c from the estimate a + b - c, ties going to a, then b. For a =
          // 10, b = 20, c = 12 they are 8, 2 and 6, so b is chosen.
          const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
          pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw bad("an unknown row filter");
      }
      // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
      out[i] = static_cast<uint8_t>(in[i] + pred);
    }
    std::copy(out, out + row, prev.begin());
  }
  return p;
}

}  // namespace zd
