#pragma once
// The error convention: an operation that can fail returns a Status (ok, or the reason it
// failed) or a Result<T> (the value, or the reason there is none). A reason is written for the
// person who reads it: what was expected and what was found ("expected seconds, got \"soon\"").
//
//   Status save();                      if (Status s = save(); !s) { log(s.message()); }
//   Result<int> parse(std::string_view); if (auto r = parse(w)) { use(*r); } else { r.message(); }

#include <optional>
#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Status {
public:
    /// Success.
    Status() = default;
    static Status ok() { return {}; }
    /// A failure with its reason (an empty reason still fails).
    static Status error(std::string reason) {
        Status s;
        s.mFailed = true;
        s.mReason = std::move(reason);
        return s;
    }

    bool isOk() const { return !mFailed; }
    explicit operator bool() const { return isOk(); }
    /// The reason; empty on success.
    const std::string& message() const { return mReason; }

private:
    std::string mReason;
    bool mFailed = false;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : mValue(std::move(value)) {}
    /// A failure; `failure` must not be ok.
    Result(Status failure) : mStatus(std::move(failure)) {}

    bool isOk() const { return mValue.has_value(); }
    explicit operator bool() const { return isOk(); }
    /// The value; only on success.
    T& value() { return *mValue; }
    const T& value() const { return *mValue; }
    T& operator*() { return *mValue; }
    const T& operator*() const { return *mValue; }
    T* operator->() { return &*mValue; }
    const T* operator->() const { return &*mValue; }
    T valueOr(T fallback) const { return mValue ? *mValue : std::move(fallback); }
    /// Ok with the value, else the failure.
    const Status& status() const { return mStatus; }
    const std::string& message() const { return mStatus.message(); }

private:
    std::optional<T> mValue;
    Status mStatus;
};

} // namespace platform
