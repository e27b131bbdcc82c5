/*
 * Each frame is turned into a standalone lossless WebP bitstream when it is added, and stored with
 * its duration. Encode later stitches the stored bitstreams into one animated file through the mux
 * library. Every frame must match the writer's size, and Encode needs at least one AddFrame before
 * it. Encode changes nothing, so it can be called more than once.
 */
#include "webp_anim.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <webp/encode.h>
#include <webp/mux.h>

namespace lx {

void TlxWebpAnimWriter::AddFrame(const TlxBitmap& Frame, int DurationMs) {
  // A frame with no pixel buffer is refused along with a size mismatch, before the loop reads
  // Width × Height colours.
  if (Frame.Width() != FWidth || Frame.Height() != FHeight || !Frame.Bits())
    throw std::runtime_error("a WebP frame does not have the animation's size");
  // Our pixels lie in memory as blue, green, red, alpha: libwebp's BGRA. Opaque, since the
  // lossless encoder may change the colour of fully transparent pixels.
  const std::size_t Count = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight);
  std::vector<std::uint8_t> Bgra(Count * 4);
  for (std::size_t I = 0; I < Count; ++I) {
    const TlxColor C = Frame.Bits()[I];
    // Each byte is taken by shifting the 32-bit colour: for C = 0x00112233 the bytes come out
    // 0x33, 0x22, 0x11, then 255.
    Bgra[I * 4 + 0] = static_cast<std::uint8_t>(C);
    Bgra[I * 4 + 1] = static_cast<std::uint8_t>(C >> 8);
    Bgra[I * 4 + 2] = static_cast<std::uint8_t>(C >> 16);
    Bgra[I * 4 + 3] = 255;
  }
  std::uint8_t* Out = nullptr;
  const std::size_t Size = WebPEncodeLosslessBGRA(Bgra.data(), FWidth, FHeight, FWidth * 4, &Out);
  // WebPFree releases the encoder's buffer when Owned leaves scope, including when the throw below
  // runs, so only the vector copy is kept.
  std::unique_ptr<std::uint8_t, void (*)(void*)> Owned(Out, WebPFree);
  if (Size == 0 || !Out) throw std::runtime_error("the WebP encoder could not encode a frame");
  FFrames.push_back({std::vector<std::uint8_t>(Out, Out + Size), DurationMs});
}

std::vector<std::uint8_t> TlxWebpAnimWriter::Encode() const {
  if (FFrames.empty()) throw std::runtime_error("an animated WebP needs at least one frame");
  // WebPMuxDelete runs on every exit, including a throw from Check.
  std::unique_ptr<WebPMux, void (*)(WebPMux*)> Mux(WebPMuxNew(), WebPMuxDelete);
  if (!Mux) throw std::runtime_error("out of memory for the WebP container");
  auto Check = [](WebPMuxError Err, const char* What) {
    if (Err != WEBP_MUX_OK)
      throw std::runtime_error(std::string("cannot build the WebP animation: ") + What +
                               " failed (" + std::to_string(static_cast<int>(Err)) + ")");
  };
  for (const Frame& F : FFrames) {
    WebPMuxFrameInfo Info{};
    Info.bitstream.bytes = F.Bitstream.data();
    Info.bitstream.size = F.Bitstream.size();
    Info.x_offset = 0;
    Info.y_offset = 0;
    Info.duration = F.DurationMs;
    Info.id = WEBP_CHUNK_ANMF;
    Info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    Info.blend_method = WEBP_MUX_NO_BLEND;  // whole frames replace what was shown
    // A copy_data of 1 makes the mux keep its own copy of the bitstream.
    Check(WebPMuxPushFrame(Mux.get(), &Info, 1), "adding a frame");
  }
  WebPMuxAnimParams Params{};
  Params.bgcolor = 0xFF000000u;
  Params.loop_count = 1;  // plays once, as the transition does
  Check(WebPMuxSetAnimationParams(Mux.get(), &Params), "setting the animation");
  Check(WebPMuxSetCanvasSize(Mux.get(), FWidth, FHeight), "setting the canvas size");
  WebPData Out;
  WebPDataInit(&Out);
  Check(WebPMuxAssemble(Mux.get(), &Out), "assembling");
  // The bytes are copied out before WebPDataClear releases the library's buffer.
  std::vector<std::uint8_t> Bytes(Out.bytes, Out.bytes + Out.size);
  WebPDataClear(&Out);
  return Bytes;
}

}  // namespace lx
