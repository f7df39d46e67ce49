/*
 * Checks the codec that turns PNG and JPEG bytes into textures and textures back into PNG.
 * Pictures are built in memory, encoded by the codec itself or by the libpng and libjpeg fixtures,
 * then decoded and compared. Textures count rows from the bottom and files from the top, so the
 * pixel checks also pin the flip in between. Bad input has to come back as null with a message in
 * the caller's error string. The codec-wide pixel budget is shared by the tests of the process, so
 * the test that changes it puts it back.
 */
#include "engine/scene/ImageCodec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/scene/ImageFixtures.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::ImageCodec;
using engine::Texture2D;

class ImageCodecTest : public velmora::testing::EngineTest {};

// Limits the longer side of the decoded picture; 0 means no limit, as the downscale cases show.
engine::ImageDecodeOptions MaxSize(int maxSize) {
  engine::ImageDecodeOptions options;
  options.maxSize = maxSize;
  return options;
}

engine::ImageDecodeOptions NonReadable() {
  engine::ImageDecodeOptions options;
  options.markNonReadable = true;
  return options;
}

// A texture whose every pixel is distinct, so that any flip or shift shows.
std::shared_ptr<Texture2D> Gradient(int width, int height) {
  auto texture = std::make_shared<Texture2D>(width, height, "gradient");
  auto& pixels = texture->MutablePixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red grows by 7 per column and green by 11 per row, so at 13 x 9 they end at 84 and 88 and
      // nothing wraps in a byte. Alpha falls with x, so a lost or premultiplied alpha shows as
      // well.
      auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 11);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  }
  return texture;
}

// Two flat halves, top red and bottom blue, written with file rows top first.
std::vector<std::uint8_t> RedOverBlueJpeg(int width, int height) {
  // Zero-filled, so green stays 0 and only red and blue are written below.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      auto* p = &rows[(static_cast<std::size_t>(row) * width + x) * 3];
      bool top = row < height / 2;
      p[0] = top ? 255 : 0;
      p[2] = top ? 0 : 255;
    }
  }
  return velmora::testing::EncodeJpeg(rows, width, height, 3, 95);
}

// The RGBA rows of a PNG file in the file's order (top first), as libpng
// reads them.
std::vector<std::uint8_t> FileRows(const std::vector<std::uint8_t>& png) {
  // Reads through libpng and not through the codec, so a row order that is wrong in both
  // EncodeToPNG and Decode is still caught. A refused file gives no bytes, so callers check the
  // size before they index.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: 13 x 9 in
  // RGBA takes 468 bytes. The stride of 0 below means packed rows, top first.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) return {};
  return rows;
}

void ExpectNear(Color actual, Color expected) {
  // Channels run from 0 to 1, so 0.03 is between 7 and 8 steps of a byte: room for JPEG's losses,
  // far too little for a swapped half or channel.
  EXPECT_NEAR(actual.r, expected.r, 0.03f);
  EXPECT_NEAR(actual.g, expected.g, 0.03f);
  EXPECT_NEAR(actual.b, expected.b, 0.03f);
  EXPECT_NEAR(actual.a, expected.a, 0.03f);
}

TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixelAndTheRowOrder) {
  auto original = Gradient(13, 9);
  auto png = ImageCodec::EncodeToPNG(*original);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(ImageCodec::Detect(png), ImageCodec::Format::Png);

  std::string error;
  engine::ImageDecodeOptions named;
  named.name = "copy";
  auto decoded = ImageCodec::Decode(png, named, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->GetName(), "copy");
  EXPECT_EQ(decoded->Width(), 13);
  EXPECT_EQ(decoded->Height(), 9);
  // PNG is lossless, so the bytes have to match exactly, alpha included.
  EXPECT_EQ(decoded->Pixels(), original->Pixels());
  EXPECT_TRUE(decoded->IsReadable());

  // In the file the texture's bottom row (y = 0) is the last one.
  auto file = FileRows(png);
  // An ASSERT, because FileRows gives an empty vector on failure and the indexing below would then
  // run past its end.
  ASSERT_EQ(file.size(), std::size_t{13} * 9 * 4);
  // Row 8 is the last of the 9, so its first byte is 8 * 13 * 4 = 416; the byte after it is green.
  std::size_t lastRow = std::size_t{8} * 13 * 4;
  EXPECT_EQ(file[lastRow + 1], 0);       // green = y * 11 with y = 0
  EXPECT_EQ(file[1], 8 * 11);            // the first file row is the top
}

TEST_F(ImageCodecTest, JpegDecodesWithTheTopOfTheImageAtTheTop) {
  auto jpeg = RedOverBlueJpeg(16, 16);
  EXPECT_EQ(ImageCodec::Detect(jpeg), ImageCodec::Format::Jpeg);
  std::string error;
  auto texture = ImageCodec::Decode(jpeg, NonReadable(), &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->Width(), 16);
  EXPECT_FALSE(texture->IsReadable());
  // Texture row y is file row 15 - y: y = 2 is row 13, in the blue half, and y = 13 is row 2, in
  // the red one. Both keep clear of the split at row 8, where JPEG may mix the colours.
  ExpectNear(texture->GetPixel(8, 2), Color::Blue());   // bottom
  ExpectNear(texture->GetPixel(8, 13), Color::Red());   // top
}

TEST_F(ImageCodecTest, EveryColourTypeReadsAsRgbaWithTheFilesTopRowAtTheTop) {
  using namespace velmora::testing;
  // Two flat halves in each file's channels: top first, then bottom.
  auto halves = [](int channels, std::vector<std::uint8_t> top, std::vector<std::uint8_t> bottom) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
      const auto& value = i < 16 * 8 ? top : bottom;
      // Copies `channels` values without a check, so each list needs at least that many entries.
      // The first 16 * 8 = 128 of the 256 pixels are the top half.
      pixels.insert(pixels.end(), value.begin(), value.begin() + channels);
    }
    return pixels;
  };
  const Color red = Color::Red(), blue = Color::Blue(), white = Color::White(), black = Color::Black();
  // Grey with zero alpha: ExpectNear compares the colour too, so a decoder that clears or
  // premultiplies transparent pixels fails.
  const Color clearGrey = Color::FromBytes(200, 200, 200, 0);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    Color top, bottom;
  };
  // In the CMYK case {255, 0, 0, 255} means no cyan, full magenta, full yellow and no black, which
  // is red; {0, 0, 255, 255} means full cyan and full magenta, which is blue. Files without an
  // alpha channel have to come out opaque.
  const std::vector<Case> cases{
      {"grey PNG", EncodePng(halves(1, {255}, {0}), 16, 16, 1), white, black},
      {"grey and alpha PNG", EncodePng(halves(2, {200, 0}, {0, 255}), 16, 16, 2), clearGrey, black},
      {"RGB PNG", EncodePng(halves(3, {255, 0, 0}, {0, 0, 255}), 16, 16, 3), red, blue},
      {"RGBA PNG", EncodePng(halves(4, {255, 0, 0, 255}, {200, 200, 200, 0}), 16, 16, 4), red, clearGrey},
      {"grey JPEG", EncodeJpeg(halves(1, {255}, {0}), 16, 16, 1, 95), white, black},
      {"RGB JPEG", EncodeJpeg(halves(3, {255, 0, 0}, {0, 0, 255}), 16, 16, 3, 95), red, blue},
      {"progressive JPEG", EncodeJpeg(halves(3, {255, 0, 0}, {0, 0, 255}), 16, 16, 3, 95, true), red, blue},
      // Adobe CMYK is stored inverted: full cyan ink is 0, no ink 255.
      {"CMYK JPEG", EncodeJpeg(halves(4, {255, 0, 0, 255}, {0, 0, 255, 255}), 16, 16, 4, 95), red, blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.file.empty());
    std::string error;
    auto texture = ImageCodec::Decode(c.file, {}, &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->Width(), 16);
    EXPECT_EQ(texture->Height(), 16);
    ExpectNear(texture->GetPixel(8, 13), c.top);
    ExpectNear(texture->GetPixel(8, 2), c.bottom);
  }
}

TEST_F(ImageCodecTest, HostileJpegsAreRefusedByTheirHeaderOrFailWithoutMakingPixelsUp) {
  using namespace velmora::testing;
  const auto photo = RedOverBlueJpeg(64, 64);
  // The cut photo runs out of bytes, while the files of JpegDeclaringSize reach their end marker
  // in the middle of the declared picture. That is why the table expects two different messages.
  const std::vector<std::uint8_t> cutInHalf(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() / 2));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::int64_t budget;
    const char* error;  // null: decodes
  };
  // Budget 0 leaves the codec's own limit in force, which lets 8192 x 8192 = 67108864 pixels
  // through to the data; with the screen's budget the same header is refused by size. 4096 x 4096
  // is exactly 16777216 and one row more makes 16781312. 16385 x 8 is only 131080 pixels, so there
  // it is the limit on a side that refuses.
  const std::vector<Case> cases{
      // A decoder with a 9-bit fast table took this valid code for a long
      // one and aborted; it decodes.
      {"a short code for symbol 255", JpegWithShortCodeForSymbol255(), 0, nullptr},
      {"64 megapixels declared, 709 bytes sent", JpegDeclaringSize(8192, 8192), 0, "premature end of data segment"},
      {"the same for the screen", JpegDeclaringSize(8192, 8192), ImageCodec::kScreenPixelBudget,
       "exceeds the budget of 16777216 pixels"},
      {"the screen's budget declared", JpegDeclaringSize(4096, 4096), ImageCodec::kScreenPixelBudget,
       "premature end of data segment"},
      {"a row more than the screen's budget", JpegDeclaringSize(4096, 4097), ImageCodec::kScreenPixelBudget,
       "exceeds the budget"},
      {"wider than any texture", JpegDeclaringSize(16385, 8), 0, "outside 1 .. 16384"},
      {"a photo cut in half", cutInHalf, 0, "Premature end"},
      {"500 scans", JpegWithScans(500), 0, nullptr},
      {"501 scans", JpegWithScans(501), 0, "more than 500 scans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.file.empty());
    engine::ImageDecodeOptions options;
    options.pixelBudget = c.budget;
    std::string error;
    auto texture = ImageCodec::Decode(c.file, options, &error);
    if (!c.error) {
      // The cases that decode come from 8 x 8 fixtures, so the size is fixed here; a case of
      // another size would need its own numbers in the table.
      ASSERT_TRUE(texture) << error;
      EXPECT_EQ(texture->Width(), 8);
      EXPECT_EQ(texture->Height(), 8);
      continue;
    }
    // A message alone is not enough: a texture with the missing part filled in would be a failure
    // too.
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(ImageCodecTest, DownscaleKeepsTheAspectRatio) {
  struct Case {
    int width, height, maxSize, expectedWidth, expectedHeight;
  };
  // The longer side becomes maxSize and the other follows: 400 x 200 at 100 gives 200 * 100 / 400
  // = 50. For 3000 x 7 the short side would be 0.23 and is raised to 1. A picture that fits is not
  // enlarged.
  for (auto c : std::vector<Case>{{400, 200, 100, 100, 50},
                                  {200, 400, 100, 50, 100},
                                  {3000, 7, 100, 100, 1},   // never below one pixel
                                  {80, 60, 100, 80, 60},    // already fits
                                  {80, 60, 0, 80, 60}}) {   // no limit
    auto texture = std::make_shared<Texture2D>(c.width, c.height);
    // Alpha is filled as well, so averaging neighbours cannot change any channel.
    for (auto& byte : texture->MutablePixels()) byte = 200;
    auto decoded = ImageCodec::Decode(ImageCodec::EncodeToPNG(*texture), MaxSize(c.maxSize));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(decoded->Height(), c.expectedHeight) << c.width << "x" << c.height;
    // A flat image stays flat.
    ExpectNear(decoded->GetPixel(decoded->Width() / 2, decoded->Height() / 2), Color::FromBytes(200, 200, 200, 200));
  }

  // The picture itself shrinks: the halves of the JPEG stay where they were.
  auto halves = ImageCodec::Decode(RedOverBlueJpeg(64, 64), MaxSize(16));
  ASSERT_TRUE(halves);
  EXPECT_EQ(halves->Width(), 16);
  // Of the 16 rows left, y = 1 is file row 14 and y = 14 is file row 1. A crop from one corner
  // would show the same colour at both points.
  ExpectNear(halves->GetPixel(8, 1), Color::Blue());
  ExpectNear(halves->GetPixel(8, 14), Color::Red());
}

TEST_F(ImageCodecTest, BadBytesFailCleanlyAndLeaveTheTextureAsItWas) {
  auto png = ImageCodec::EncodeToPNG(*Gradient(8, 8));
  // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end 7 bytes into the next
  // chunk, before its type is complete.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 40);
  std::vector<std::uint8_t> garbledBody = png;
  // Leaves the signature and IHDR intact, so the failure has to come from what follows them.
  for (std::size_t i = 50; i < garbledBody.size(); ++i) garbledBody[i] ^= 0x5A;
  std::string gif = "GIF89a\x01\x00\x01\x00";
  std::vector<std::uint8_t> gifBytes(gif.begin(), gif.end());
  // A valid header that claims a picture beyond the size limit.
  std::vector<std::uint8_t> huge = png;
  // The width is a big-endian 32-bit number at offset 16, after the signature (8) and the length
  // and type of IHDR (4 + 4).
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536

  for (const auto& bytes : std::vector<std::vector<std::uint8_t>>{{}, truncated, garbledBody, gifBytes, huge}) {
    std::string error;
    EXPECT_EQ(ImageCodec::Decode(bytes, {}, &error), nullptr);
    EXPECT_FALSE(error.empty());

    // A new texture for each input, of another size than the pictures, so that a LoadImage that
    // resized or wrote before the decode had succeeded would show.
    auto texture = Gradient(4, 4);
    auto before = texture->Pixels();
    EXPECT_FALSE(ImageCodec::LoadImage(*texture, bytes));
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Pixels(), before);
  }
}

TEST_F(ImageCodecTest, APngChunkLargerThanTheFileIsRefusedBeforeDecoding) {
  // Signature and header of a real 8 x 8 PNG, then an IDAT that declares
  // 2 GiB: the decoder would reserve that much for it.
  auto png = ImageCodec::EncodeToPNG(*Gradient(8, 8));
  // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13 and
  // checksum 4.
  const std::vector<std::uint8_t> header(png.begin(), png.begin() + 33);
  // The length 0x7FFFFFF0 is 2147483632, 16 bytes short of 2 GiB.
  const std::vector<std::uint8_t> idat2GiB{0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T'};
  const std::vector<std::uint8_t> srgb{0, 0, 0, 1, 's', 'R', 'G', 'B', 0, 0xAE, 0xCE, 0x1C, 0xE9};
  struct Case {
    const char* name;
    std::vector<std::vector<std::uint8_t>> parts;
    std::size_t size;
    const char* error;
  };
  // In the first case 54 - 33 = 21 bytes are left, enough for a frame, so the declared length is
  // what gets refused. In the others the 13-byte sRGB chunk moves the next one to byte 46, which
  // leaves 8 or 11. Two cases are 54 bytes long, so the total size does not choose the message.
  const std::vector<Case> cases{
      // The IDAT holds 13 bytes of its 2 GiB: 54 bytes in all.
      {"more data follows", {header, idat2GiB, std::vector<std::uint8_t>(13, 0x78)}, 54, "more than the file holds"},
      // After a whole chunk, fewer than the 12 bytes of a chunk's frame are
      // left: length and type, or those and three bytes more.
      {"only its length and type", {header, srgb, idat2GiB}, 54, "cut short"},
      {"eleven bytes", {header, srgb, idat2GiB, {0x78, 0x01, 0x02}}, 57, "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> hostile;
    for (const auto& part : c.parts) hostile.insert(hostile.end(), part.begin(), part.end());
    ASSERT_EQ(hostile.size(), c.size);
    std::string error;
    EXPECT_EQ(ImageCodec::Decode(hostile, {}, &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(ImageCodecTest, ImagesOverThePixelBudgetAreRefusedByTheirDeclaredSize) {
  // Sets the default back however the test ends; the budget is static and would otherwise stay at
  // 64 for later tests in the process.
  struct RestoreBudget {
    ~RestoreBudget() { ImageCodec::SetPixelBudget(0); }
  } restore;
  ImageCodec::SetPixelBudget(64);
  EXPECT_NE(ImageCodec::Decode(ImageCodec::EncodeToPNG(*Gradient(8, 8))), nullptr) << "on the budget";
  // 13 x 5 is 65 pixels, one over the budget, and 16 x 8 is 128; one is a PNG and the other a
  // JPEG, so both formats are checked.
  for (const auto& bytes : {ImageCodec::EncodeToPNG(*Gradient(13, 5)), RedOverBlueJpeg(16, 8)}) {
    std::string error;
    EXPECT_EQ(ImageCodec::Decode(bytes, {}, &error), nullptr);
    EXPECT_NE(error.find("exceeds the budget of 64 pixels"), std::string::npos) << error;
  }
  // A decode's own budget applies below the codec's, and never above it.
  engine::ImageDecodeOptions options;
  options.pixelBudget = 48;
  // 48 pixels are on the decode's own budget. 56 are over it though within the codec's 64, so the
  // message has to name 48.
  const auto png48 = ImageCodec::EncodeToPNG(*Gradient(8, 6)), png56 = ImageCodec::EncodeToPNG(*Gradient(8, 7));
  std::string error;
  EXPECT_NE(ImageCodec::Decode(png48, options, &error), nullptr) << error;
  EXPECT_EQ(ImageCodec::Decode(png56, options, &error), nullptr);
  EXPECT_NE(error.find("exceeds the budget of 48 pixels"), std::string::npos) << error;
  // The smaller limit counts: 65 pixels fit in 1000 but not in the codec's 64.
  options.pixelBudget = 1000;
  EXPECT_EQ(ImageCodec::Decode(ImageCodec::EncodeToPNG(*Gradient(13, 5)), options, &error), nullptr);
  EXPECT_NE(error.find("exceeds the budget of 64 pixels"), std::string::npos) << error;
  ImageCodec::SetPixelBudget(0);
  EXPECT_EQ(ImageCodec::PixelBudget(), ImageCodec::kDefaultPixelBudget);
}

TEST_F(ImageCodecTest, LoadImageReplacesSizeAndPixels) {
  auto texture = std::make_shared<Texture2D>(2, 2, "avatar");
  auto revision = texture->Revision();
  auto source = Gradient(5, 3);
  // The same object goes from 2 x 2 to 5 x 3 and its revision rises, while the name stays. The
  // last argument gives up readability, yet Pixels() can still be compared afterwards.
  ASSERT_TRUE(ImageCodec::LoadImage(*texture, ImageCodec::EncodeToPNG(*source), true));
  EXPECT_EQ(texture->Width(), 5);
  EXPECT_EQ(texture->Height(), 3);
  EXPECT_EQ(texture->Pixels(), source->Pixels());
  EXPECT_FALSE(texture->IsReadable());
  EXPECT_GT(texture->Revision(), revision);
  EXPECT_EQ(texture->GetName(), "avatar");
}

TEST_F(ImageCodecTest, EncodeAndDecodeFiles) {
  EXPECT_TRUE(ImageCodec::EncodeToPNG(Texture2D(0, 0)).empty());
  auto destroyed = Gradient(2, 2);
  // The shared_ptr keeps the C++ object alive, so dereferencing it below is valid and the encoder
  // itself has to notice that the texture was destroyed.
  engine::Object::DestroyImmediate(destroyed);
  EXPECT_TRUE(ImageCodec::EncodeToPNG(*destroyed).empty());

  auto file = DataDir() / "picture.png";
  auto png = ImageCodec::EncodeToPNG(*Gradient(6, 6));
  // The iterator pair keeps the zero bytes of the PNG; a string made from a plain char pointer
  // would stop at the first.
  ASSERT_TRUE(engine::files::WriteAtomically(file, std::string(png.begin(), png.end())));
  auto loaded = ImageCodec::DecodeFile(file, MaxSize(3));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 3);
  std::string error;
  EXPECT_EQ(ImageCodec::DecodeFile(DataDir() / "missing.png", {}, &error), nullptr);
  // The message has to name the file, since the null result does not say which one failed.
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

}  // namespace
