/*
 * Builds the settings from two JSON files, the user's laid over the content folder's by JSON merge
 * patch. Each file is parsed and cleared of known keys with the wrong type before it is merged, so
 * a bad value does not hide a good one below it. Whatever is wrong is added to one list of
 * problems, and loading goes on with what is left. Last, the scene list and start scene are copied
 * into typed fields, and the merged document is kept whole beside them.
 */
#include "platform/app/Settings.hpp"

#include "platform/core/Paths.hpp"
#include "platform/core/Text.hpp"
#include "platform/data/FieldTraits.hpp"
#include "platform/data/JsonText.hpp"
#include "platform/data/Reflect.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace platform {

namespace {

enum class Kind { number, wholeNumber, boolean };

struct KnownValue {
    const char* section;
    const char* key;
    Kind kind;
};

// The sections the game reads value by value (the settings page writes them back). A value of the
// wrong type would be passed over in silence by every reader, so it is reported here once.
constexpr KnownValue kKnownValues[] = {
    {"audio", "master", Kind::number},      {"audio", "music", Kind::number},
    {"audio", "effects", Kind::number},     {"controls", "mouseSensitivity", Kind::number},
    {"controls", "invertY", Kind::boolean}, {"video", "fieldOfView", Kind::number},
    {"video", "fullscreen", Kind::boolean}, {"video", "quality", Kind::wholeNumber},
};

bool fits(const nlohmann::json& v, Kind kind) {
    switch (kind) {
    case Kind::number:
        return v.is_number();
    case Kind::wholeNumber:
        // A float without a fraction passes, so 2.0 counts as whole and 2.5 does not.
        return v.is_number_integer() || (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>());
    case Kind::boolean:
        return v.is_boolean();
    }
    return false;
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::number:
        return "a number";
    case Kind::wholeNumber:
        return "a whole number";
    case Kind::boolean:
        return "true or false";
    }
    return "a value";
}

// Refers to the caller's list, which must outlive the reader; the problems of both files collect
// there in the order they are found.
struct FileReader {
    std::vector<std::string>& problems;

    // The file's top-level object, or nothing (with a problem unless the file is missing and
    // optional). `below` is what is in force so far, read from `belowName` (empty: the built-in
    // defaults); the messages say which value is used instead.
    std::optional<nlohmann::json> read(const std::filesystem::path& path, bool required, const nlohmann::json& below,
                                       const std::string& belowName) {
        const std::string fallback = belowName.empty() ? "the built-in defaults" : belowName;
        std::error_code ec;
        // With an error code, exists() returns false instead of throwing, so a path that cannot be
        // examined is treated like a missing file.
        if (!std::filesystem::exists(path, ec)) {
            if (required) {
                problems.push_back(fmt::format("{}: not found; using {}", path.string(), fallback));
            }
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        if (in) {
            buffer << in.rdbuf();
        }
        // Some systems let a directory be opened as a stream, so the open check alone would not
        // catch one.
        if (!in || std::filesystem::is_directory(path, ec)) {
            problems.push_back(fmt::format("{}: cannot be read; ignored, using {}", path.string(), fallback));
            return std::nullopt;
        }
        JsonTextError problem;
        std::optional<nlohmann::json> parsed = parseJsonText(buffer.str(), problem);
        if (!parsed) {
            problems.push_back(fmt::format("{}:{}:{}: {}; ignored, using {}", path.string(), problem.line,
                                           problem.column, problem.reason, fallback));
            return std::nullopt;
        }
        nlohmann::json document = std::move(*parsed);
        // A merge patch that is not an object would replace everything merged so far, so only an
        // object may go on.
        if (!document.is_object()) {
            problems.push_back(fmt::format("{}: expected an object of settings, got {}; ignored, using {}",
                                           path.string(), describeJson(document), fallback));
            return std::nullopt;
        }
        checkKnownKeys(path, document, below, belowName);
        return document;
    }

    // Drops known keys of the wrong type so that the value below them (the other file's or the
    // built-in default) stays in force.
    void checkKnownKeys(const std::filesystem::path& path, nlohmann::json& document, const nlohmann::json& below,
                        const std::string& belowName) {
        const auto fallback = [&](const char* key) {
            // A file name is given only if the layers below really hold the key. For the content
            // file nothing lies below, so its messages name the built-in default.
            return below.contains(key) ? "the value from " + belowName : std::string("the built-in default");
        };
        // A null is left in place on purpose of the merge: there it removes the key set below,
        // which brings back the built-in default.
        if (const auto it = document.find("scenes"); it != document.end() && !it->is_null()) {
            std::string wrong;
            if (!it->is_array()) {
                wrong = describeJson(*it);
            } else {
                // One bad entry rejects the whole array, and the search stops at the first. Its
                // position is counted from 0.
                for (std::size_t i = 0; i < it->size() && wrong.empty(); ++i) {
                    const nlohmann::json& entry = (*it)[i];
                    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
                        wrong = fmt::format("{} at position {}",
                                            entry.is_string() ? "an empty name" : describeJson(entry), i);
                    }
                }
            }
            if (!wrong.empty()) {
                // The message has to be built before the erase, which invalidates the iterator
                // that the other branches read from.
                problems.push_back(fmt::format("{}: key \"scenes\": expected an array of scene names, got {}; using {}",
                                               path.string(), wrong, fallback("scenes")));
                document.erase(it);
            }
        }
        checkSections(path, document, below, belowName);
        if (const auto it = document.find("startScene"); it != document.end() && !it->is_null()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                problems.push_back(fmt::format("{}: key \"startScene\": expected a scene name, got {}; using {}",
                                               path.string(), it->is_string() ? "an empty name" : describeJson(*it),
                                               fallback("startScene")));
                document.erase(it);
            }
        }
    }

    void checkSections(const std::filesystem::path& path, nlohmann::json& document, const nlohmann::json& below,
                       const std::string& belowName) {
        // Takes a JSON pointer because these values sit one level down, as in /audio/music; the
        // section alone being present below does not mean the key is.
        const auto fallback = [&](const nlohmann::json::json_pointer& pointer) {
            return below.contains(pointer) ? "the value from " + belowName : std::string("the built-in default");
        };
        for (const KnownValue& known : kKnownValues) {
            // Looked up again for each table row, since an earlier row may have erased the
            // section.
            const auto it = document.find(known.section);
            if (it == document.end() || it->is_null()) {
                continue;
            }
            if (!it->is_object()) {
                // Reported once: the section is gone for its other keys.
                problems.push_back(fmt::format("{}: key \"{}\": expected an object of settings, got {}; using {}",
                                               path.string(), known.section, describeJson(*it),
                                               fallback(nlohmann::json::json_pointer() / known.section)));
                document.erase(it);
                continue;
            }
            const auto value = it->find(known.key);
            // Absent and null values are no error: the first leaves the value below in force, the
            // second removes it in the merge.
            if (value == it->end() || value->is_null() || fits(*value, known.kind)) {
                continue;
            }
            problems.push_back(fmt::format("{}: key \"{}/{}\": expected {}, got {}; using {}", path.string(),
                                           known.section, known.key, kindName(known.kind), describeJson(*value),
                                           fallback(nlohmann::json::json_pointer() / known.section / known.key)));
            // Only this key goes. With "master" as text and "music" as 0.5, the music value still
            // overrides the one below and the master value falls back.
            it->erase(value);
        }
    }
};

} // namespace

// Does not fail as a whole: with both files unusable the result holds an empty document, the
// initial field values and the problems found.
SettingsLoad loadSettings(const std::filesystem::path& contentFile, const std::filesystem::path& userFile) {
    SettingsLoad result;
    FileReader reader{result.problems};
    nlohmann::json merged = nlohmann::json::object();
    std::string belowName;
    if (auto content = reader.read(contentFile, true, merged, belowName)) {
        merged.merge_patch(*content);
        // Set only after the content file was merged, so that messages about the user file do not
        // name a file that was ignored.
        belowName = contentFile.string();
    }
    if (auto user = reader.read(userFile, false, merged, belowName)) {
        // Objects merge key by key: audio with master 1 and music 1, patched with music 0, keeps
        // master 1. Arrays are replaced whole, so a user's scene list takes the place of the
        // content's.
        merged.merge_patch(*user);
    }
    Settings& s = result.settings;
    if (const auto it = merged.find("scenes"); it != merged.end()) {
        // The conversion relies on the earlier checks: wrong types were erased and the merge drops
        // nulls, so a key found here holds an array of names. An absent key leaves the field at
        // its initial value.
        s.scenes = it->get<std::vector<std::string>>();
    }
    if (const auto it = merged.find("startScene"); it != merged.end()) {
        s.startScene = it->get<std::string>();
    }
    // Moved last, because the lookups above still read from the merged document.
    s.document = std::move(merged);
    return result;
}

std::filesystem::path userSettingsPath() {
    return configDirectory() / "settings.json";
}

} // namespace platform
