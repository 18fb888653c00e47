/*
 * Keeps numbers in an INI file through short sessions. open() hands out a session on the document
 * from load(), which reads the file each time but reuses the last parse while the bytes match; the
 * first changing write copies that document, and close() passes the copy to store(). Once open()
 * finds the file unreadable, held_ stays set, and later sessions start from an empty document and
 * drop their edits when closed.
 */
#include "engine/save_file.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

namespace vel {

namespace {

constexpr const char* kFileName = "savedata.ini";

// Our paths are UTF-8 everywhere; std::filesystem would read a plain std::string in the
// ANSI code page on Windows.
std::filesystem::path fs_path(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

const std::shared_ptr<const IniDoc>& empty_doc() {
    static const std::shared_ptr<const IniDoc> doc = std::make_shared<const IniDoc>();
    return doc;
}

} // namespace

SaveFile::SaveFile(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::create_directories(fs_path(dir_), ec);
    remove_stale_temporaries(dir_, kFileName);
}

std::string SaveFile::path() const {
    if (dir_.empty()) return kFileName;
    return dir_ + "/" + kFileName;
}

std::shared_ptr<const IniDoc> SaveFile::load(std::string* why) {
    FileRead r = read_whole_file(path(), kMaxBytes, fault_fn);
    switch (r.status) {
    case FileRead::Status::missing:
        return empty_doc();
    case FileRead::Status::ok:
        // An empty file matches the initial parsed_text_, so the null test is what gets it parsed
        // the first time.
        if (!parsed_ || r.text != parsed_text_) {
            auto doc = std::make_shared<IniDoc>(r.text);
            ++parses_;
            // A new document takes the old one's place instead of changing it, so sessions still
            // open keep what they read.
            parsed_ = std::move(doc);
            parsed_text_ = std::move(r.text);
        }
        return parsed_;
    case FileRead::Status::unreadable:
    case FileRead::Status::too_large:
        break;
    }
    if (why) *why = r.why;
    return nullptr;
}

void SaveFile::tell(Problem::Kind kind, const std::string& why) {
    if (on_problem) on_problem(Problem{kind, path(), why});
}

bool SaveFile::store(std::unique_ptr<IniDoc> doc) {
    std::string text = doc->serialize();
    std::string why;
    if (!replace_file(dir_, kFileName, text, &why, fault_fn)) {
        if (!told_unwritable_) {
            // Set before tell and cleared by the next success, so a run of failed writes is
            // reported once.
            told_unwritable_ = true;
            tell(Problem::Kind::unwritable, why);
        }
        return false;
    }
    told_unwritable_ = false;
    // The next opening finds these bytes and need not parse them again.
    parsed_text_ = std::move(text);
    parsed_ = std::shared_ptr<const IniDoc>(std::move(doc));
    if (on_stored) on_stored();
    return true;
}

SaveFile::Session SaveFile::open() {
    if (held_) return Session(this, empty_doc(), true);
    std::string why;
    std::shared_ptr<const IniDoc> doc = load(&why);
    if (doc) return Session(this, std::move(doc), false);
    // There, but not readable: never written over in this launch.
    held_ = true;
    tell(Problem::Kind::unreadable, why);
    return Session(this, empty_doc(), true);
}

SaveFile::Session::Session(SaveFile* owner, std::shared_ptr<const IniDoc> doc, bool held)
    : owner_(owner), base_(std::move(doc)), held_(held) {}

// The source loses its owner, so its destructor writes nothing and the edits are stored once.
SaveFile::Session::Session(Session&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), base_(std::move(other.base_)),
      edited_(std::move(other.edited_)), held_(other.held_), refused_(other.refused_) {}

SaveFile::Session& SaveFile::Session::operator=(Session&& other) noexcept {
    if (this != &other) {
        // Pending edits of this session are written first; the result of that write is dropped.
        close();
        owner_ = std::exchange(other.owner_, nullptr);
        base_ = std::move(other.base_);
        edited_ = std::move(other.edited_);
        held_ = other.held_;
        refused_ = other.refused_;
    }
    return *this;
}

SaveFile::Session::~Session() { close(); }

double SaveFile::Session::read(const std::string& section, const std::string& key, double def) const {
    if (!owner_) return def;
    std::optional<std::string> text = doc().get(section, key);
    if (!text) return def;
    return parse_number(*text).value_or(def);
}

void SaveFile::Session::write(const std::string& section, const std::string& key, double value) {
    if (!owner_) return;
    std::string text = format_number(value);
    // Compares text, not numbers: a stored 12.0 is rewritten as 12 when 12 is written, while an
    // equal text makes no copy.
    if (doc().get(section, key) == text) return;
    // base_ may be the document the owner caches, so edits go to a private copy.
    if (!edited_) edited_ = std::make_unique<IniDoc>(*base_);
    if (!edited_->set(section, key, text)) refused_ = true;   // a name the file cannot hold
}

bool SaveFile::Session::close() {
    // Taking the owner first makes a second close, or the destructor after it, return at once.
    SaveFile* owner = std::exchange(owner_, nullptr);
    if (!owner) return true;
    base_.reset();
    if (!edited_) return !refused_;
    if (held_) {
        edited_.reset();
        return false;
    }
    // store runs before refused_ is looked at, so accepted changes can reach the file even when
    // another name was refused and the result is false.
    return owner->store(std::move(edited_)) && !refused_;
}

double SaveFile::read(const std::string& section, const std::string& key, double def) {
    return open().read(section, key, def);
}

bool SaveFile::write(const std::string& section, const std::string& key, double value) {
    Session s = open();
    s.write(section, key, value);
    return s.close();
}

// Uses load instead of open, so an unreadable file neither sets held_ nor calls on_problem.
std::optional<std::string> SaveFile::read_raw(const std::string& section, const std::string& key) {
    std::shared_ptr<const IniDoc> doc = load(nullptr);
    if (!doc) return std::nullopt;
    return doc->get(section, key);
}

std::vector<std::tuple<std::string, std::string, std::string>> SaveFile::entries() {
    std::shared_ptr<const IniDoc> doc = load(nullptr);
    if (!doc) return {};
    return doc->entries();
}

} // namespace vel
