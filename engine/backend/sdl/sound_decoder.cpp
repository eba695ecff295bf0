#include "engine/backend/sdl/sound_decoder.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace engine {

namespace {

// Owners of the libav objects, so that every early return frees them.
struct CloseInput {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct FreeDecoder {
    void operator()(AVCodecContext* decoder) const { avcodec_free_context(&decoder); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreeResampler {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using InputPtr = std::unique_ptr<AVFormatContext, CloseInput>;
using DecoderPtr = std::unique_ptr<AVCodecContext, FreeDecoder>;
using PacketPtr = std::unique_ptr<AVPacket, FreePacket>;
using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;
using ResamplerPtr = std::unique_ptr<SwrContext, FreeResampler>;

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool fail(std::string* error, const std::string& reason) {
    *error = reason;
    return false;
}

void silenceLibav() {
    static const bool silenced = (av_log_set_level(AV_LOG_QUIET), true);
    (void)silenced;
}

// Converts decoded frames to the mixer's format and appends them to a Pcm.
// It is set up from the frames rather than the stream header, because some
// streams only tell their true layout once decoded, and set up again if the
// input format changes in the middle of a file.
class Resampler {
public:
    bool convert(const AVFrame& frame, Pcm* out, std::string* error);
    // Appends what the resampler's filter still holds.
    bool flush(Pcm* out, std::string* error);

private:
    bool matches(const AVFrame& frame) const;
    bool start(const AVFrame& frame, std::string* error);
    // input null with frames 0 drains the filter.
    bool append(const std::uint8_t** input, int frames, Pcm* out, std::string* error);

    ResamplerPtr swr_;
    int format_ = -1, rate_ = 0, channels_ = 0;
};

bool Resampler::convert(const AVFrame& frame, Pcm* out, std::string* error) {
    if (!matches(frame) && !(flush(out, error) && start(frame, error))) return false;
    return append(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples, out, error);
}

bool Resampler::flush(Pcm* out, std::string* error) {
    if (!swr_) return true;
    std::size_t before;
    do {
        before = out->samples.size();
        if (!append(nullptr, 0, out, error)) return false;
    } while (out->samples.size() > before);
    return true;
}

bool Resampler::matches(const AVFrame& frame) const {
    return swr_ && frame.format == format_ && frame.sample_rate == rate_ &&
           frame.ch_layout.nb_channels == channels_;
}

bool Resampler::start(const AVFrame& frame, std::string* error) {
    AVChannelLayout input{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, frame.ch_layout.nb_channels);
    else
        av_channel_layout_copy(&input, &frame.ch_layout);
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, kMixerChannels);

    SwrContext* swr = nullptr;
    int code = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kMixerRate, &input,
                                   static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    swr_.reset(swr);
    if (code >= 0) code = swr_init(swr);
    if (code < 0) {
        swr_.reset();
        return fail(error, "cannot convert its samples: " + describe(code));
    }
    format_ = frame.format;
    rate_ = frame.sample_rate;
    channels_ = frame.ch_layout.nb_channels;
    return true;
}

bool Resampler::append(const std::uint8_t** input, int frames, Pcm* out, std::string* error) {
    const int room = swr_get_out_samples(swr_.get(), frames);
    if (room < 0) return fail(error, "cannot convert its samples: " + describe(room));
    const std::size_t start = out->samples.size();
    out->samples.resize(start + static_cast<std::size_t>(room) * kMixerChannels);
    auto* target = reinterpret_cast<std::uint8_t*>(out->samples.data() + start);
    const int made = swr_convert(swr_.get(), &target, room, input, frames);
    out->samples.resize(start + static_cast<std::size_t>(made > 0 ? made : 0) * kMixerChannels);
    if (made < 0) return fail(error, "cannot convert its samples: " + describe(made));
    return true;
}

// Hands every frame the decoder has ready to the resampler.
bool receiveFrames(AVCodecContext* decoder, AVFrame* frame, Resampler* resampler, Pcm* out,
                   std::string* error) {
    for (;;) {
        const int code = avcodec_receive_frame(decoder, frame);
        // A frame the codec rejects is dropped; the next packet resynchronises.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF || code == AVERROR_INVALIDDATA) return true;
        if (code < 0) return fail(error, "cannot decode: " + describe(code));
        const bool converted = resampler->convert(*frame, out, error);
        av_frame_unref(frame);
        if (!converted) return false;
    }
}

bool openAudio(const std::string& path, InputPtr* input, DecoderPtr* decoder, int* stream,
               std::string* error) {
    AVFormatContext* opened = nullptr;
    int code = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
    if (code < 0) return fail(error, "cannot open: " + describe(code));
    input->reset(opened);
    if ((code = avformat_find_stream_info(opened, nullptr)) < 0)
        return fail(error, "cannot read its streams: " + describe(code));

    const AVCodec* codec = nullptr;
    *stream = av_find_best_stream(opened, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (*stream == AVERROR_DECODER_NOT_FOUND) return fail(error, "no decoder for its audio");
    if (*stream < 0) return fail(error, "no audio stream");
    // Cover pictures and other streams are not even read.
    for (unsigned i = 0; i < opened->nb_streams; ++i)
        if (static_cast<int>(i) != *stream) opened->streams[i]->discard = AVDISCARD_ALL;

    decoder->reset(avcodec_alloc_context3(codec));
    if (!*decoder) return fail(error, "out of memory");
    code = avcodec_parameters_to_context(decoder->get(), opened->streams[*stream]->codecpar);
    if (code >= 0) code = avcodec_open2(decoder->get(), codec, nullptr);
    if (code < 0) return fail(error, "cannot open its decoder: " + describe(code));
    return true;
}

bool decodeAll(const std::string& path, Pcm* out, std::string* error) {
    InputPtr input;
    DecoderPtr decoder;
    int stream = -1;
    if (!openAudio(path, &input, &decoder, &stream, error)) return false;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return fail(error, "out of memory");

    Resampler resampler;
    int code;
    while ((code = av_read_frame(input.get(), packet.get())) >= 0) {
        const bool audio = packet->stream_index == stream;
        if (audio) code = avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (!audio) continue;
        if (code < 0 && code != AVERROR_INVALIDDATA) return fail(error, "cannot decode: " + describe(code));
        if (!receiveFrames(decoder.get(), frame.get(), &resampler, out, error)) return false;
    }
    if (code != AVERROR_EOF) return fail(error, "cannot read: " + describe(code));

    avcodec_send_packet(decoder.get(), nullptr);  // the decoder's last frames
    return receiveFrames(decoder.get(), frame.get(), &resampler, out, error) && resampler.flush(out, error);
}

}  // namespace

bool decodeSound(const std::string& path, Pcm* sound, std::string* error) {
    silenceLibav();
    sound->samples.clear();
    Pcm decoded;
    if (!decodeAll(path, &decoded, error)) return false;
    if (decoded.samples.empty()) return fail(error, "no sound in it");
    *sound = std::move(decoded);
    return true;
}

}  // namespace engine
