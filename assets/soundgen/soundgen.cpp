// velmora_soundgen OUT_DIR [--web]: the build step that makes the game's sounds, so that the
// game itself never synthesises anything. Every effect is written as raw PCM in the mixer's
// own format (mono, signed 16-bit little-endian, assets::kSoundRate samples a second), every
// music track as FLAC, and sound_files.cpp compiles them all into the game.
//
// With --web every sound is written as Ogg Vorbis instead (sounds/NAME.ogg), a file of its
// own that the page fetches after its first frame, and sound_files.cpp holds only the names:
// a phone downloads a tenth of the bytes, and the title shows before any of them.
#include <FLAC/stream_encoder.h>
#if VELMORA_SOUNDGEN_VORBIS
#include <vorbis/vorbisenc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "assets/assets.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using vel::assets::kSoundRate;

Bytes pcm_bytes(const std::vector<std::int16_t>& pcm) {
    Bytes out;
    out.reserve(pcm.size() * 2);
    for (std::int16_t s : pcm) {
        const auto u = static_cast<std::uint16_t>(s);
        out.push_back(static_cast<unsigned char>(u & 0xff));
        out.push_back(static_cast<unsigned char>(u >> 8));
    }
    return out;
}

// A track as FLAC: lossless, so the game plays the synthesiser's very samples, exactly as
// many as the track has, and the decoder's loop closes where the synthesiser's does.
struct Output {
    Bytes bytes;
    size_t at = 0;
};

Bytes flac(const std::vector<std::int16_t>& pcm) {
    FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
    if (!enc) return {};
    FLAC__stream_encoder_set_channels(enc, 1);
    FLAC__stream_encoder_set_bits_per_sample(enc, 16);
    FLAC__stream_encoder_set_sample_rate(enc, kSoundRate);
    FLAC__stream_encoder_set_compression_level(enc, 8);
    FLAC__stream_encoder_set_total_samples_estimate(enc, pcm.size());
    Output out;
    auto write = [](const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                    void* data) -> FLAC__StreamEncoderWriteStatus {
        auto* o = static_cast<Output*>(data);
        if (o->at + bytes > o->bytes.size()) o->bytes.resize(o->at + bytes);
        std::copy(buffer, buffer + bytes, o->bytes.begin() + static_cast<long>(o->at));
        o->at += bytes;
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    };
    // Seeking lets the encoder write the finished stream information (its length, its MD5).
    auto seek = [](const FLAC__StreamEncoder*, FLAC__uint64 offset, void* data) -> FLAC__StreamEncoderSeekStatus {
        static_cast<Output*>(data)->at = static_cast<size_t>(offset);
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    };
    auto tell = [](const FLAC__StreamEncoder*, FLAC__uint64* offset, void* data) -> FLAC__StreamEncoderTellStatus {
        *offset = static_cast<Output*>(data)->at;
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    };
    bool ok = FLAC__stream_encoder_init_stream(enc, write, seek, tell, nullptr, &out) == FLAC__STREAM_ENCODER_INIT_STATUS_OK;
    std::vector<FLAC__int32> block;
    constexpr size_t kBlock = 4096;
    for (size_t at = 0; ok && at < pcm.size(); at += kBlock) {
        const size_t n = std::min(kBlock, pcm.size() - at);
        block.assign(pcm.begin() + static_cast<long>(at), pcm.begin() + static_cast<long>(at + n));
        ok = FLAC__stream_encoder_process_interleaved(enc, block.data(), static_cast<uint32_t>(n));
    }
    ok = FLAC__stream_encoder_finish(enc) && ok;
    FLAC__stream_encoder_delete(enc);
    return ok ? out.bytes : Bytes{};
}

#if VELMORA_SOUNDGEN_VORBIS
// A sound as Ogg Vorbis, at a quality where the tracks and effects sound as made (-1 to 1;
// 0.3 is about 55 kbit/s for the mono tracks). The last page's granule position holds the
// exact count of samples, so a decoder gives exactly as many as were made, and a loop closes
// where the synthesiser's does. The stream's serial number is fixed: the same sound makes
// the same file, build after build.
Bytes vorbis(const std::vector<std::int16_t>& pcm, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSoundRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    Bytes out;
    ogg_page og;
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og)) put(og);   // the audio starts on a page of its own

    constexpr size_t kBlock = 4096;
    for (size_t at = 0;; at += kBlock) {
        // The samples a block at a time, then an empty block: the end of the stream.
        const size_t n = at < pcm.size() ? std::min(kBlock, pcm.size() - at) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = static_cast<float>(pcm[at + i]) / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) put(og);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og)) put(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
#endif

bool write_file(const fs::path& path, const std::string& text) {
    // Rewritten only when it changes, so an unchanged sound does not rebuild the game.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(f);
}

// The bytes as one C++ string literal in lines of 64 bytes, three-digit octal escapes
// wherever a plain character would not do.
void literal(std::string& out, const Bytes& bytes) {
    static const char* digits = "01234567";
    for (size_t at = 0; at < bytes.size(); at += 64) {
        out += "    \"";
        for (size_t i = at; i < bytes.size() && i < at + 64; ++i) {
            const unsigned char c = bytes[i];
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
                out += static_cast<char>(c);
            } else {
                out += '\\';
                out += digits[(c >> 6) & 7];
                out += digits[(c >> 3) & 7];
                out += digits[c & 7];
            }
        }
        out += "\"\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool web = argc == 3 && std::string(argv[2]) == "--web";
    if (argc != 2 && !web) {
        std::fprintf(stderr, "usage: velmora_soundgen OUT_DIR [--web]\n");
        return 2;
    }
#if !VELMORA_SOUNDGEN_VORBIS
    if (web) {
        std::fprintf(stderr, "velmora_soundgen: built without libvorbis, cannot make the web's sounds\n");
        return 2;
    }
#endif
    const fs::path dir(argv[1]);
    std::error_code ec;
    fs::create_directories(dir / "sounds", ec);

    std::string src =
        "// Generated by velmora_soundgen from assets/synth.cpp at build time. Do not edit.\n"
        "#include \"assets/sound_files.hpp\"\n\nnamespace vel::assets {\n\nnamespace {\n\n";
    std::string table = "const SoundFile sound_files[] = {\n";
    const std::vector<std::string> names = vel::assets::sound_names();
    for (const std::string& name : names) {
        const bool music = vel::assets::is_music(name);
        const auto pcm = vel::assets::synthesize(name, kSoundRate);
        Bytes bytes;
#if VELMORA_SOUNDGEN_VORBIS
        // The effects' sharp starts keep their edge a little better a step up.
        if (web) bytes = vorbis(pcm, music ? 0.3f : 0.4f);
#endif
        if (!web) bytes = music ? flac(pcm) : pcm_bytes(pcm);
        if (pcm.empty() || bytes.empty()) {
            std::fprintf(stderr, "velmora_soundgen: cannot make %s\n", name.c_str());
            return 1;
        }
        const fs::path file = dir / "sounds" / (name + (web ? ".ogg" : music ? ".flac" : ".raw"));
        if (!write_file(file, std::string(bytes.begin(), bytes.end()))) {
            std::fprintf(stderr, "velmora_soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        if (web) {
            // Fetched by the page: only the name and the kind are compiled in.
            table += "    {\"" + name + "\", " + (music ? "true" : "false") + ", SoundFormat::vorbis, nullptr, 0},\n";
            continue;
        }
        // Aligned for the mixer, which reads the effects' samples in place.
        src += "alignas(4) const char " + name + "_data[] =\n";
        literal(src, bytes);
        src += "    ;\n\n";
        table += "    {\"" + name + "\", " + (music ? "true" : "false") + ", " +
                 (music ? "SoundFormat::flac" : "SoundFormat::pcm") + ", reinterpret_cast<const unsigned char*>(" +
                 name + "_data), sizeof " + name + "_data - 1},\n";
    }
    src += "} // namespace\n\n" + table + "};\nconst int sound_file_count = " + std::to_string(names.size()) +
           ";\n\n} // namespace vel::assets\n";
    if (!write_file(dir / "sound_files.cpp", src)) {
        std::fprintf(stderr, "velmora_soundgen: cannot write %s\n", (dir / "sound_files.cpp").string().c_str());
        return 1;
    }
    return 0;
}
