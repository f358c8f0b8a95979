#pragma once
// The bases of every saved record. A record is a plain described object whose fields become the members
// of its JSON text, base fields first, so `dataVersion` always leads.
#include <memory>

#include <boost/describe/class.hpp>

namespace Quorvel::Save {

class SaveData {
public:
    virtual ~SaveData() = default;

    int Version() const { return dataVersion; }
    // Once only: a record read from a file keeps the version it was written with.
    void SetVersion(int version);

    // A copy of the record (its fields copied, its version kept).
    std::unique_ptr<SaveData> Clone() const { return CloneRecord(); }
    // Runs once the record has been read from a text: a record may set aside entries it cannot use.
    virtual void OnRead() {}
    // The copy as a T (none when the record is not a T). With `cloneVersion` false the copy's version is
    // reset to -1 so that it can be given a new one; with true it keeps the source's version.
    template <class T>
    std::unique_ptr<T> Clone(bool cloneVersion) const {
        std::unique_ptr<SaveData> copy = Clone();
        T* typed = dynamic_cast<T*>(copy.get());
        if (!typed) return nullptr;
        copy.release();
        if (!cloneVersion) static_cast<SaveData*>(typed)->dataVersion = -1;
        return std::unique_ptr<T>(typed);
    }

protected:
    SaveData() = default;
    SaveData(const SaveData&) = default;
    SaveData& operator=(const SaveData&) = default;

    // Each concrete record returns std::make_unique<Itself>(*this); kept apart from Clone so that an
    // override does not hide the typed Clone.
    virtual std::unique_ptr<SaveData> CloneRecord() const = 0;

    int dataVersion = -1;  // -1: not set

    BOOST_DESCRIBE_CLASS(SaveData, (), (), (dataVersion), ())
};

// Base of the records that a whole scene fills (scene-wide saves).
class PersistentData : public SaveData {
public:
    // The record as a T; null when it is another kind of record (a caller's mistake).
    template <class T>
    T* Get() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* Get() const {
        return dynamic_cast<const T*>(this);
    }

    BOOST_DESCRIBE_CLASS(PersistentData, (SaveData), (), (), ())
};

}  // namespace Quorvel::Save
