// velmora_soundgen OUT_DIR: the build step that makes the game's sounds, so that the game
// itself never synthesises anything. Every effect is written as raw PCM in the mixer's own
// format (mono, signed 16-bit little-endian, assets::kSoundRate samples a second), every music
// track as Ogg Vorbis, and sound_files.cpp compiles them all into the game.
#include <vorbis/vorbisenc.h>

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

// Ogg Vorbis quality (-0.1 to 1). At 0.5 a mono track is about 80 kbit/s: the synthesised
// tracks come back within a fraction of a decibel of their source.
constexpr float kQuality = 0.5f;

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

void append_page(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The whole track as one logical Ogg Vorbis stream, exactly as many samples long as the track
// (the last page's granule position trims the final block), so the decoder's loop closes
// where the synthesiser's does.
Bytes ogg_vorbis(const std::vector<std::int16_t>& pcm, const std::string& title, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    Bytes out;
    if (vorbis_encode_init_vbr(&vi, 1, kSoundRate, kQuality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "VELMORA");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);   // fixed: the same build makes the same bytes

    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &books);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append_page(out, page);   // audio starts on a fresh page

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) append_page(out, page);
            }
        }
    };
    constexpr size_t kBlock = 4096;
    for (size_t at = 0; at < pcm.size(); at += kBlock) {
        const size_t n = std::min(kBlock, pcm.size() - at);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buf[0][i] = static_cast<float>(pcm[at + i]) / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);   // end of stream
    drain();
    while (ogg_stream_flush(&os, &page) != 0) append_page(out, page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_soundgen OUT_DIR\n");
        return 2;
    }
    const fs::path dir(argv[1]);
    std::error_code ec;
    fs::create_directories(dir / "sounds", ec);

    std::string src =
        "// Generated by velmora_soundgen from assets/synth.cpp at build time. Do not edit.\n"
        "#include \"assets/sound_files.hpp\"\n\nnamespace vel::assets {\n\nnamespace {\n\n";
    std::string table = "const SoundFile sound_files[] = {\n";
    int serial = 1;
    const std::vector<std::string> names = vel::assets::sound_names();
    for (const std::string& name : names) {
        const bool music = vel::assets::is_music(name);
        const auto pcm = vel::assets::synthesize(name, kSoundRate);
        const Bytes bytes = music ? ogg_vorbis(pcm, name, serial++) : pcm_bytes(pcm);
        if (pcm.empty() || bytes.empty()) {
            std::fprintf(stderr, "velmora_soundgen: cannot make %s\n", name.c_str());
            return 1;
        }
        const fs::path file = dir / "sounds" / (name + (music ? ".ogg" : ".raw"));
        if (!write_file(file, std::string(bytes.begin(), bytes.end()))) {
            std::fprintf(stderr, "velmora_soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        // Aligned for the mixer, which reads the effects' samples in place.
        src += "alignas(4) const char " + name + "_data[] =\n";
        literal(src, bytes);
        src += "    ;\n\n";
        table += "    {\"" + name + "\", " + (music ? "true" : "false") + ", reinterpret_cast<const unsigned char*>(" +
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
