#include "platform/app/Settings.hpp"

#include "platform/core/Paths.hpp"
#include "platform/core/Text.hpp"
#include "platform/data/FieldTraits.hpp"

#include <fmt/format.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The reason part of nlohmann's message, without its exception prefix and its own position.
std::string parseReason(const std::string& what) {
    std::string reason = what;
    if (const auto bracket = reason.find("] "); reason.starts_with("[json.exception") && bracket != std::string::npos) {
        reason = reason.substr(bracket + 2);
    }
    if (reason.starts_with("parse error")) {
        if (const auto colon = reason.find(": "); colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
    }
    return reason;
}

struct FileReader {
    std::vector<std::string>& problems;

    // The file's top-level object, or nothing (with a problem unless the file is missing and
    // optional). `below` is what is in force so far, read from `belowName` (empty: the built-in
    // defaults); the messages say which value is used instead.
    std::optional<nlohmann::json> read(const std::filesystem::path& path, bool required, const nlohmann::json& below,
                                       const std::string& belowName) {
        const std::string fallback = belowName.empty() ? "the built-in defaults" : belowName;
        std::error_code ec;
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
        if (!in || std::filesystem::is_directory(path, ec)) {
            problems.push_back(fmt::format("{}: cannot be read; ignored, using {}", path.string(), fallback));
            return std::nullopt;
        }
        const std::string text = buffer.str();
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            const auto [line, column] = parseErrorPosition(text, e.byte);
            problems.push_back(fmt::format("{}:{}:{}: not valid JSON ({}); ignored, using {}", path.string(), line,
                                           column, parseReason(e.what()), fallback));
            return std::nullopt;
        }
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
            return below.contains(key) ? "the value from " + belowName : std::string("the built-in default");
        };
        if (const auto it = document.find("scenes"); it != document.end() && !it->is_null()) {
            std::string wrong;
            if (!it->is_array()) {
                wrong = describeJson(*it);
            } else {
                for (std::size_t i = 0; i < it->size() && wrong.empty(); ++i) {
                    const nlohmann::json& entry = (*it)[i];
                    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
                        wrong = fmt::format("{} at position {}",
                                            entry.is_string() ? "an empty name" : describeJson(entry), i);
                    }
                }
            }
            if (!wrong.empty()) {
                problems.push_back(fmt::format("{}: key \"scenes\": expected an array of scene names, got {}; using {}",
                                               path.string(), wrong, fallback("scenes")));
                document.erase(it);
            }
        }
        if (const auto it = document.find("startScene"); it != document.end() && !it->is_null()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                problems.push_back(fmt::format("{}: key \"startScene\": expected a scene name, got {}; using {}",
                                               path.string(), it->is_string() ? "an empty name" : describeJson(*it),
                                               fallback("startScene")));
                document.erase(it);
            }
        }
    }
};

} // namespace

SettingsLoad loadSettings(const std::filesystem::path& contentFile, const std::filesystem::path& userFile) {
    SettingsLoad result;
    FileReader reader{result.problems};
    nlohmann::json merged = nlohmann::json::object();
    std::string belowName;
    if (auto content = reader.read(contentFile, true, merged, belowName)) {
        merged.merge_patch(*content);
        belowName = contentFile.string();
    }
    if (auto user = reader.read(userFile, false, merged, belowName)) {
        merged.merge_patch(*user);
    }
    Settings& s = result.settings;
    if (const auto it = merged.find("scenes"); it != merged.end()) {
        s.scenes = it->get<std::vector<std::string>>();
    }
    if (const auto it = merged.find("startScene"); it != merged.end()) {
        s.startScene = it->get<std::string>();
    }
    s.document = std::move(merged);
    return result;
}

std::filesystem::path userSettingsPath() {
    return configDirectory() / "settings.json";
}

} // namespace platform
