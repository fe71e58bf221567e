/*
 * Keeps the state of a content load and connects objects in two phases. While the document is
 * read, defer and later queue work; resolveAll then runs the later queue first and the references
 * second, looking targets up among the registered objects. The first error is the one kept, and it
 * stops both queues.
 */
#include "platform/data/LoadContext.hpp"

#include "platform/scene/GameObject.hpp"

namespace platform {

std::string ContentError::text() const {
    std::string out = file;
    if (!pointer.empty()) {
        out += ": " + pointer;
    }
    return out + ": " + message;
}

// The tokens "objects", "3" and "a/b" give "/objects/3/a~1b"; an empty path gives an empty string,
// which ContentError::text leaves out.
std::string LoadContext::pointer() const {
    std::string out;
    for (const std::string& token : mPath) {
        out += '/';
        // JSON pointer escaping: ~ as ~0, / as ~1.
        for (char c : token) {
            out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        }
    }
    return out;
}

void LoadContext::fail(std::string message) {
    if (!mError) {
        mError = ContentError{mFile, pointer(),
                              mObjectName.empty() ? std::move(message)
                                                  : "object \"" + mObjectName + "\": " + std::move(message)};
    }
}

void LoadContext::fail(const ContentError& error) {
    if (!mError) {
        mError = error;
    }
}

GameObject* LoadContext::object(const std::string& id) const {
    auto it = mObjects.find(id);
    return it == mObjects.end() ? nullptr : it->second;
}

void LoadContext::defer(const std::string& reference, Apply apply) {
    // The pointer is captured now because mPath will have moved on by the time resolveAll reports
    // a bad reference.
    mPending.push_back({reference, pointer(), std::move(apply)});
}

void LoadContext::later(std::function<void()> work) {
    mLater.emplace_back(pointer(), std::move(work));
}

void LoadContext::resolveAll() {
    // This queue runs before the references, so a reference that its work defers is still resolved
    // by the loop below.
    for (auto& [where, work] : mLater) {
        if (failed()) {
            return;
        }
        work();
    }
    for (const Pending& p : mPending) {
        if (failed()) {
            return;
        }
        // "#id", "#id/Child/Grandchild", each optionally followed by ":Type".
        std::string body = p.reference.substr(1);
        // The type is cut off before the path, so it cannot end up in a child's name:
        // "#door/Hinge:Transform" gives type "Transform", then path "Hinge" and id "door".
        std::string typeName;
        if (const auto colon = body.find(':'); colon != std::string::npos) {
            typeName = body.substr(colon + 1);
            body.resize(colon);
        }
        std::string path;
        if (const auto slash = body.find('/'); slash != std::string::npos) {
            path = body.substr(slash + 1);
            body.resize(slash);
        }
        GameObject* target = object(body);
        if (target == nullptr) {
            // Set directly rather than through fail(), which would record the current pointer
            // instead of the one saved with the reference.
            mError = ContentError{mFile, p.pointer,
                                  "dangling reference \"" + p.reference + "\": no object with id \"" + body + "\""};
            return;
        }
        if (!path.empty()) {
            Transform* below = target->transform().find(path);
            if (below == nullptr) {
                mError = ContentError{mFile, p.pointer,
                                      "dangling reference \"" + p.reference + "\": no child \"" + path + "\""};
                return;
            }
            target = &below->gameObject();
        }
        if (std::string problem = p.apply(*target, typeName); !problem.empty()) {
            mError = ContentError{mFile, p.pointer, "reference \"" + p.reference + "\": " + problem};
            return;
        }
    }
}

} // namespace platform
