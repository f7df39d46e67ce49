/*
 * Downloads pictures and sounds from a scripted test server and checks what the download handlers
 * make of the bodies. Each request is built by a handler's factory, sent to its end, and then
 * asked for its result, its error text and its decoded object. The console's warnings are checked
 * as well, because a body that does not decode has to be reported there while an HTTP error must
 * not be.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "engine/scene/AudioDownloadHandler.h"
#include "engine/scene/TextureDownloadHandler.h"

namespace {

using engine::AudioDownloadHandler;
using engine::AudioType;
using engine::TextureDownloadHandler;
using engine::WebRequest;
using engine::WebRequestResult;
using velmora::testing::AsText;
using velmora::testing::ScriptedReply;

class MediaDownloadHandlerTest : public velmora::testing::WebTest {
 protected:
  // The tests read the result straight after this call, so it waits for the task instead of
  // leaving it running.
  void Send(WebRequest& request) {
    auto task = request.SendAsync();
    Await(task);
  }
};

TEST_F(MediaDownloadHandlerTest, ATextureRequestDecodesTheImage) {
  auto png = AsText(velmora::testing::TestPng(3, 5, engine::Color(0, 0, 1, 1)));
  Server().On("GET", "/images/*", ScriptedReply::Text(png).WithHeader("Content-Type", "image/png"));
  for (bool nonReadable : {false, true}) {
    SCOPED_TRACE(nonReadable);
    // The texture's name comes from the last part of the path: %20 becomes a space, and the
    // extension and the query are dropped, which gives "Heart Front".
    auto request = TextureDownloadHandler::GetTexture(Server().Url("/images/Heart%20Front.png?v=2"), nonReadable);
    Send(request);
    ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    auto texture = TextureDownloadHandler::GetContent(request);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 5);
    // (2, 4) is the last column and row of the 3 x 5 picture. PNG is lossless, so the colour is
    // compared exactly.
    EXPECT_EQ(texture->GetPixel(2, 4), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(texture->GetName(), "Heart Front");
    EXPECT_EQ(texture->IsReadable(), !nonReadable);
    // Decoding must not use up the body: the raw bytes stay available next to the texture, whether
    // or not that is readable.
    EXPECT_EQ(AsText(std::vector<std::uint8_t>(request.Data().begin(), request.Data().end())), png);
  }
}

TEST_F(MediaDownloadHandlerTest, AnAudioRequestDecodesTheClip) {
  // 4000 samples at 16000 per second, a quarter of a second in one channel; the clip has to report
  // the same numbers.
  auto wav = AsText(velmora::testing::TestWav(4000, 16000));
  Server().On("GET", "/voice/hello.wav", ScriptedReply::Text(wav));
  // The declared type is only a hint: the bytes' signature decides.
  for (auto type : {AudioType::Wav, AudioType::Mpeg}) {
    auto request = AudioDownloadHandler::GetAudioClip(Server().Url("/voice/hello.wav"), type);
    Send(request);
    ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    auto clip = AudioDownloadHandler::GetContent(request);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frequency(), 16000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Samples(), 4000);
    EXPECT_EQ(clip->GetName(), "hello");
  }
}

// A body that is not what was asked for fails the request with the reason,
// warns, and gives no object; an error status gives no object and no
// decoding warning.
TEST_F(MediaDownloadHandlerTest, ABodyThatDoesNotDecodeFailsTheRequestWithNothingInIt) {
  Server().On("GET", "/bad", ScriptedReply::Text("<html>not media</html>"));
  Server().On("GET", "/gone", ScriptedReply::Status(404, "missing"));
  auto texture = TextureDownloadHandler::GetTexture(Server().Url("/bad"));
  auto clip = AudioDownloadHandler::GetAudioClip(Server().Url("/bad"), AudioType::OggVorbis);
  Send(texture);
  Send(clip);
  // The transfer itself succeeded, so the failure is one of data processing and not of the
  // protocol.
  EXPECT_EQ(texture.Result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(texture.Error().find("Cannot decode the downloaded image"), std::string::npos) << texture.Error();
  EXPECT_EQ(TextureDownloadHandler::GetContent(texture), nullptr);
  EXPECT_EQ(clip.Result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(clip.Error().find("Cannot decode the downloaded audio"), std::string::npos) << clip.Error();
  EXPECT_EQ(AudioDownloadHandler::GetContent(clip), nullptr);
  // One warning for each of the two requests.
  EXPECT_EQ(Console().Warnings().size(), 2u);

  // Without this the two warnings from above would still be there when the list is checked for
  // being empty.
  Console().Clear();
  auto missingTexture = TextureDownloadHandler::GetTexture(Server().Url("/gone"));
  auto missingClip = AudioDownloadHandler::GetAudioClip(Server().Url("/gone"), AudioType::Wav);
  Send(missingTexture);
  Send(missingClip);
  // With status 404 the body "missing" is not decoded, although it would fail as an image or a
  // clip too. The result names the HTTP failure instead.
  EXPECT_EQ(missingTexture.Result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(missingClip.Result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(TextureDownloadHandler::GetContent(missingTexture), nullptr);
  EXPECT_EQ(AudioDownloadHandler::GetContent(missingClip), nullptr);
  EXPECT_TRUE(Console().Warnings().empty());
  // A request with another handler has no texture or clip.
  EXPECT_EQ(TextureDownloadHandler::GetContent(missingClip), nullptr);
}

}  // namespace
