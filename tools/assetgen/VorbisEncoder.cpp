/*
 * Encodes mono samples into an Ogg Vorbis byte vector held in memory. Samples go through libvorbis
 * analysis into packets, the Ogg stream gathers packets into pages, and the pages are appended to
 * the output. The order is fixed: headers first, then the samples in blocks, then one finish that
 * marks the end and flushes what remains. Empty input still passes through the headers and the
 * finish.
 */
#include "tools/assetgen/VorbisEncoder.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace assetgen {

namespace {

// A fixed stream number keeps the output the same from run to run.
constexpr int kStreamSerial = 0x706f6b6f;
constexpr std::size_t kBlock = 4096;

// One encoding from headers to the last page, cleaned up however it ends.
class Encoding {
public:
    Encoding(int sampleRate, float quality) {
        // Written as a negated range so that NaN is refused too.
        if (!(quality >= -0.1f && quality <= 1.0f)) throw std::invalid_argument("Vorbis quality goes from -0.1 to 1");
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, sampleRate, quality) != 0) {
            // A constructor that throws never gets its destructor run, so the info is cleared by
            // hand here.
            vorbis_info_clear(&info_);
            throw std::invalid_argument("libvorbis cannot encode at this rate and quality");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kStreamSerial);
    }
    ~Encoding() {
        // Torn down in reverse order of setup, since the block refers to the analysis state and
        // that state to the info.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    void headers() {
        ogg_packet identity, comments, codebooks;
        // A decoder needs these three packets, in this order, before any audio.
        vorbis_analysis_headerout(&dsp_, &comment_, &identity, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identity);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The audio starts on a page of its own.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page)) append(page);
    }
    void samples(const float* from, std::size_t count) {
        // The count must not be zero here, because libvorbis reads a write of zero samples as the
        // end of the stream.
        float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
        std::memcpy(buffer[0], from, count * sizeof(float));
        vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
        drain();
    }
    std::vector<std::uint8_t> finish() {
        // Zero samples mark the end, which lets the analysis release its last blocks.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page)) append(page);
        // Moves the bytes out, so this can be called only once per encoding.
        return std::move(out_);
    }

private:
    void drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is passed because the bitrate engine collects the block and hands out the
            // packets below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
                ogg_stream_packetin(&stream_, &packet);
                // Only full pages come out here; a part-filled one waits for later packets or the
                // final flush.
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page)) append(page);
            }
        }
    }
    void append(const ogg_page& page) {
        // Copied at once, as the page only points into the stream's own memory, which later calls
        // reuse.
        out_.insert(out_.end(), page.header, page.header + page.header_len);
        out_.insert(out_.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> VorbisEncoder::encode(const std::vector<float>& samples, int sampleRate, float quality) {
    Encoding encoding(sampleRate, quality);
    encoding.headers();
    for (std::size_t at = 0; at < samples.size(); at += kBlock)
        encoding.samples(samples.data() + at, std::min(kBlock, samples.size() - at));
    return encoding.finish();
}

}  // namespace assetgen
