/*
 * Converts between C++ values in memory and JSON, guided by ValueType and ClassDescription data
 * rather than by code for each class. Writing goes through WriteValue and WriteRecord, which call
 * each other down nested values and append to a JsonWriter. Reading goes through the Reader
 * template, over either a parsed tree or a tape built from the text. A JsonContext travels with
 * both walks: members and cells are pushed and popped around each nested value, and failures and
 * skipped entries are reported to it.
 */
#include "Engine/Serialization/JsonCodec.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Serialization/JsonInput.h"

namespace Engine::detail {
namespace {

using Kind = ValueType::Kind;

// Numbers of any width, as the widest type of their kind.
long long LoadSigned(const void* v, std::size_t size) {
    // Reading at the stored width extends the sign: the byte 0xFF gives -1 here and 255 in
    // LoadUnsigned. Sizes other than 1, 2 and 4 are taken as 8 bytes.
    switch (size) {
        case 1:
            return *static_cast<const std::int8_t*>(v);
        case 2:
            return *static_cast<const std::int16_t*>(v);
        case 4:
            return *static_cast<const std::int32_t*>(v);
        default:
            return *static_cast<const std::int64_t*>(v);
    }
}

unsigned long long LoadUnsigned(const void* v, std::size_t size) {
    switch (size) {
        case 1:
            return *static_cast<const std::uint8_t*>(v);
        case 2:
            return *static_cast<const std::uint16_t*>(v);
        case 4:
            return *static_cast<const std::uint32_t*>(v);
        default:
            return *static_cast<const std::uint64_t*>(v);
    }
}

// The low `size` bytes of `bits` (two's complement), as a narrowing conversion gives them.
void StoreBits(void* v, std::size_t size, unsigned long long bits) {
    // For example, -2 arrives as 0xFFFFFFFFFFFFFFFE and is stored in one byte as 0xFE, which is -2
    // again as an int8. Integer has already checked the range in the callers, so the bits cut off
    // carry no information.
    switch (size) {
        case 1: {
            const auto narrow = static_cast<std::uint8_t>(bits);
            // Copied as bytes, so one branch serves signed, unsigned and enum targets of this
            // width.
            std::memcpy(v, &narrow, 1);
            break;
        }
        case 2: {
            const auto narrow = static_cast<std::uint16_t>(bits);
            std::memcpy(v, &narrow, 2);
            break;
        }
        case 4: {
            const auto narrow = static_cast<std::uint32_t>(bits);
            std::memcpy(v, &narrow, 4);
            break;
        }
        default: {
            const auto narrow = static_cast<std::uint64_t>(bits);
            std::memcpy(v, &narrow, 8);
            break;
        }
    }
}

long double LoadFloat(const void* v, std::size_t size) {
    // The size alone tells the types apart. Where long double is as wide as double, the double
    // branch handles it.
    if (size == sizeof(float)) return *static_cast<const float*>(v);
    if (size == sizeof(double)) return *static_cast<const double*>(v);
    return *static_cast<const long double*>(v);
}

void StoreFloat(void* v, std::size_t size, double number) {
    if (size == sizeof(float))
        *static_cast<float*>(v) = static_cast<float>(number);
    else if (size == sizeof(double))
        *static_cast<double*>(v) = number;
    else
        *static_cast<long double*>(v) = number;
}

// Writes null and fails the write: the text would not read back.
void WriteNonFinite(double value, JsonWriter& out, JsonContext& ctx) {
    // The key or cell separator is already out, so a value must follow to keep the text well
    // formed.
    out.Null();
    ctx.Fail("the number " + std::to_string(value) + " is not finite and cannot be written");
}

// An empty pointer is written as null and a plain one as its element, with no wrapper. A
// polymorphic one becomes an object that starts with its type name, followed by the fields of the
// type it really holds.
void WritePointer(const ValueType& type, const void* held, JsonWriter& out, JsonContext& ctx) {
    if (!held) return out.Null();
    if (!type.polymorphic) return WriteValue(*type.element, held, out, ctx);
    const TypeInfo* dynamic = type.dynamicType(held);
    const ClassDescription* description = dynamic ? dynamic->description() : nullptr;
    if (!description) {
        // Reported as a skip, not a failure. The null written here is what WriteList looks for
        // when it drops the entry.
        ctx.Skip("an entry of unregistered type " + TypeRegistry::Demangle(type.dynamicTypeId(held)) +
                 " is not saved");
        return out.Null();
    }
    out.BeginObject();
    out.Key(kJsonTypeMember);
    // Reader::PolymorphicType looks this name up again to choose the type to construct.
    out.String(dynamic->fullName);
    // Field addresses count from the start of the most derived object, and a pointer to a base
    // need not point there.
    WriteRecord(*description, type.mostDerived(held), out, ctx);
    out.EndObject();
}

void WriteList(const ValueType& type, const void* value, JsonWriter& out, JsonContext& ctx) {
    const ValueType& cell = *type.element;
    const std::size_t cells = type.Cells(value);
    out.BeginArray();
    for (std::size_t i = 0; i < cells; ++i) {
        ctx.PushIndex(static_cast<int>(i));
        // Taken before NextCell, so that a rewind undoes what NextCell did as well as the value.
        const JsonWriter::Mark before = out.Here();
        out.NextCell();
        // Marks where the cell's own text begins, so the test for null below sees nothing else. A
        // pointer that holds something yet wrote null is taken back, while an empty pointer also
        // writes null but stays and keeps its place.
        const std::size_t start = out.text.size();
        if (cell.kind == Kind::Bool) {
            // A std::vector<bool> packs its cells into bits, which have no address, so getBit
            // reads them; other bool lists are read in place.
            out.Bool(type.getBit ? type.getBit(value, i) : *static_cast<const bool*>(type.Cell(value, i)));
            ctx.Pop();
            continue;
        }
        const void* element = type.Cell(value, i);
        WriteValue(cell, element, out, ctx);
        ctx.Pop();
        // An entry that could not be saved (written as null) is left out.
        if (cell.kind == Kind::Pointer && cell.get(element) &&
            std::string_view(out.text).substr(start) == "null")
            out.Rewind(before);
    }
    out.EndArray();
}

// Reading, from a JSON tree or from the text itself (see JsonInput.h): one walk for both, so that they
// cannot disagree.
template <class In>
class Reader {
public:
    static void Value(const ValueType& type, void* value, const In& in, JsonContext& ctx);
    static void Record(const ClassDescription& description, void* self, const In& in, JsonContext& ctx);

private:
    static void Fail(JsonContext& ctx, const char* expected, const In& in) {
        ctx.Fail(std::string("expected ") + expected + ", got " + in.KindName());
    }

    // A finite number.
    static bool Float(const In& in, double& out, JsonContext& ctx) {
        if (!in.IsNumber()) {
            Fail(ctx, "a number", in);
            return false;
        }
        const double value = in.Number();
        if (!std::isfinite(value)) {
            ctx.Fail("expected a finite number, got " + in.Dump());
            return false;
        }
        out = value;
        return true;
    }

    // A whole number within [min, max], as an integer or as a float without fraction; `bits` receives it
    // in two's complement. Anything else is an error naming the range, never wrapped.
    static bool Integer(const In& in, long long min, unsigned long long max, unsigned long long& bits,
                        JsonContext& ctx) {
        // These two tell the errors apart at the end: 3.5 is not whole and is reported as the
        // wrong kind, while 300 for a maximum of 255 is whole but does not fit, so the message
        // names the range.
        bool whole = true;
        bool fits = false;
        if (in.IsUnsigned()) {
            const std::uint64_t v = in.Unsigned();
            fits = v <= max;
            bits = v;
        } else if (in.IsSigned()) {
            const std::int64_t v = in.Signed();
            // The sign is tested before the cast: -1 as an unsigned value is 2^64 - 1 and would
            // wrongly exceed the maximum.
            fits = v >= min && (v < 0 || static_cast<unsigned long long>(v) <= max);
            bits = static_cast<unsigned long long>(v);
        } else if (in.IsFloat()) {
            // Compared as doubles, which hold every float exactly; only a value inside the 64-bit range is
            // converted.
            const double v = in.Number();
            whole = std::isfinite(v) && std::nearbyint(v) == v;
            // -0x1p63 is the lowest signed 64-bit value and is let in; 0x1p64 is one past the
            // highest unsigned value and is not. A number such as 1e30 enters neither branch, so
            // `fits` stays false and the range error follows.
            if (whole && v < 0 && v >= -0x1p63) {
                const auto w = static_cast<long long>(v);
                fits = w >= min;
                bits = static_cast<unsigned long long>(w);
            } else if (whole && v >= 0 && v < 0x1p64) {
                const auto w = static_cast<unsigned long long>(v);
                fits = w <= max;
                bits = w;
            }
        } else {
            Fail(ctx, "an integer", in);
            return false;
        }
        // `bits` may have been set even when the value does not fit, so callers store it only
        // after true.
        if (fits) return true;
        if (!whole)
            Fail(ctx, "an integer", in);
        else
            ctx.Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got " + in.Dump());
        return false;
    }

    // Reads the "$type" member and checks it against the entry's declared type; null (after a Skip)
    // otherwise.
    static const TypeInfo* PolymorphicType(const In& in, const TypeInfo* declared,
                                           const std::string& declaredName, JsonContext& ctx) {
        In member;
        if (!in.Find(kJsonTypeMember, member) || !member.IsString()) {
            ctx.Skip(std::string("an entry of ") + declaredName + " without its \"$type\" is skipped");
            return nullptr;
        }
        std::string name;
        member.String(name);
        const TypeInfo* type = TypeRegistry::Find(name);
        // Each test guards a later step: IsA keeps the entry valid for its declared type,
        // construct is needed to make the object, and the description is needed to read its
        // fields.
        if (!type || !declared || !type->IsA(*declared) || !type->construct || !type->description()) {
            ctx.Skip("type '" + name + "' is not registered for " + declaredName + " entries; entry skipped");
            return nullptr;
        }
        return type;
    }

    static void Pointer(const ValueType& type, void* value, const In& in, JsonContext& ctx) {
        // Null empties the pointer for both kinds. So does a polymorphic entry whose type is
        // refused, and List tells the two apart by looking at the entry.
        if (in.IsNull()) return type.reset(value);
        if (type.polymorphic) {
            if (!in.IsObject()) return Fail(ctx, "an object", in);
            const TypeInfo* made = PolymorphicType(in, type.declaredType(), type.element->name(), ctx);
            if (!made) return type.reset(value);
            void* self = type.adopt(value, *made);
            // The "$type" member comes past again here as an unknown key; Record lets it through
            // even in strict mode.
            Record(*made->description(), self, in, ctx);
        } else if (type.create) {
            Value(*type.element, type.create(value), in, ctx);
        } else {
            ctx.Fail("cannot create a " + type.element->name());
        }
    }

    static void List(const ValueType& type, void* value, const In& in, JsonContext& ctx) {
        // A vector takes the length of the JSON array. A fixed array must match it exactly, so two
        // entries for an array of three fail before any cell is touched.
        if (!in.IsArray()) return Fail(ctx, "an array", in);
        const std::size_t cells = in.Size();
        const bool vector = type.kind == Kind::Vector;
        if (vector) {
            // Sized first: reference slots point into the cells and must not move afterwards.
            type.resize(value, cells);
        } else if (cells != type.count) {
            return ctx.Fail("expected " + std::to_string(type.count) + " entries, got " +
                            std::to_string(cells));
        }
        const ValueType& cell = *type.element;
        // Indices are only noted during the walk, because erasing at once would shift later cells
        // away from their JSON positions. They are erased from the back for the same reason: with
        // 1 and 3 skipped, removing 3 first leaves 1 where it was.
        std::vector<std::size_t> skipped;
        in.ForEachCell([&](std::size_t i, const In& entry) {
            ctx.PushIndex(static_cast<int>(i));
            if (cell.kind == Kind::Bool) {
                // Read into a local first, since a packed bit has no address to hand to Value. An
                // entry that is not a bool is reported and sets its cell to false.
                bool bit = false;
                Value(cell, &bit, entry, ctx);
                if (type.setBit)
                    type.setBit(value, i, bit);
                else
                    *static_cast<bool*>(type.Cell(value, i)) = bit;
                ctx.Pop();
                return;
            }
            void* element = type.Cell(value, i);
            Value(cell, element, entry, ctx);
            ctx.Pop();
            // A null in the text is a deliberate empty entry and stays. Fixed arrays are left out
            // because they cannot shrink; their refused entries remain empty.
            if (vector && cell.kind == Kind::Pointer && !cell.get(element) && !entry.IsNull())
                skipped.push_back(i);
        });
        // Entries whose type could not be created are dropped, not kept as holes.
        for (auto it = skipped.rbegin(); it != skipped.rend(); ++it) type.erase(value, *it);
    }
};

// Stores one JSON value at the address `value`, choosing by kind; containers come back here for
// their elements. A scalar of the wrong kind is reported and its target left as it was. Supported
// kinds return from inside the switch, so the failure after it is for Unsupported.
template <class In>
void Reader<In>::Value(const ValueType& type, void* value, const In& in, JsonContext& ctx) {
    switch (type.kind) {
        case Kind::Bool:
            if (!in.IsBool()) return Fail(ctx, "a bool", in);
            *static_cast<bool*>(value) = in.Bool();
            return;
        case Kind::Enum: {
            // Names and numbers are both accepted. A number is checked only against the type's
            // range, not against the named values.
            if (in.IsString()) {
                std::string name;
                in.String(name);
                if (type.fromName && type.fromName(name.c_str(), value)) return;
                return ctx.Fail("'" + name + "' is not a value of " + type.name());
            }
            unsigned long long bits = 0;
            if (Integer(in, type.min, type.max, bits, ctx)) StoreBits(value, type.size, bits);
            return;
        }
        case Kind::Signed:
        case Kind::Unsigned: {
            unsigned long long bits = 0;
            if (Integer(in, type.min, type.max, bits, ctx)) StoreBits(value, type.size, bits);
            return;
        }
        case Kind::Float: {
            double number = 0;
            if (Float(in, number, ctx)) StoreFloat(value, type.size, number);
            return;
        }
        case Kind::String:
            if (!in.IsString()) return Fail(ctx, "a string", in);
            in.String(*static_cast<std::string*>(value));
            return;
        case Kind::Reference:
            // Cleared first, so a null or a read without a resolver ends with an empty reference
            // rather than the old one.
            type.reset(value);
            if (in.IsNull() || !ctx.readReference) return;
            // The resolver takes a tree node, which a tape cannot give. ReadText chooses the tree
            // whenever a resolver is set, so the tape walk has already returned above.
            if constexpr (In::kTree) {
                ctx.readReference(in.Tree(), RefSlot{value, type.target, type.assign}, ctx.where());
            }
            return;
        case Kind::Optional:
            // Null means empty. For anything else emplace must run first, because the nested read
            // needs an address to write to.
            if (in.IsNull()) return type.reset(value);
            return Value(*type.element, type.emplace(value), in, ctx);
        case Kind::Pointer:
            return Pointer(type, value, in, ctx);
        case Kind::Vector:
        case Kind::Array:
            return List(type, value, in, ctx);
        case Kind::Record:
            if (!in.IsObject()) return Fail(ctx, "an object", in);
            return Record(type.describe(), value, in, ctx);
        case Kind::Unsupported:
            break;
    }
    ctx.Fail("values of type " + type.name() + " cannot be read");
}

// Walks the members of the JSON, not the fields of the class, so a field the text does not mention
// keeps the value it had. Unknown keys are ignored unless the context is strict.
template <class In>
void Reader<In>::Record(const ClassDescription& description, void* self, const In& in, JsonContext& ctx) {
    const std::size_t fieldCount = description.fields.size();
    std::size_t next = 0;  // the field after the last one found
    in.ForEachMember([&](std::string_view key, const In& value) {
        // Texts the engine wrote hold the fields in declaration order: the next member is most often the
        // next field, found without hashing its name.
        const FieldInfo* f = next < fieldCount && key == description.fields[next].name
                                 ? &description.fields[next]
                                 : description.FindField(key);
        if (!f) {
            if (ctx.strict && key != kJsonTypeMember) {
                // The key is a view that need not end in a zero byte, so PushMember gets a string
                // that lives until the Pop.
                const std::string name(key);
                ctx.PushMember(name.c_str());
                ctx.Fail(description.typeName + " has no field '" + name + "'");
                ctx.Pop();
            }
            return;
        }
        // Set after a search by name too, which brings the shortcut back in step. With fields a,
        // b, c, d and a text holding a, c, d, the key c is searched for, `next` becomes 3, and d
        // matches directly.
        next = static_cast<std::size_t>(f - description.fields.data()) + 1;
        ctx.PushMember(f->name);
        Value(*f->value, f->address(self), value, ctx);
        ctx.Pop();
    });
}

}  // namespace

// Wording for error messages; signed and unsigned integers share one name, since the difference
// lies only in how the library stores them.
const char* JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        // What remains of the library's kinds is binary and discarded values.
        default:
            return "an unexpected value";
    }
}

// Writes the members without the surrounding braces, so that WritePointer can put the type name
// into the same object. Fields go out in declaration order, which is the order the shortcut in
// Reader::Record expects.
void WriteRecord(const ClassDescription& description, const void* self, JsonWriter& out, JsonContext& ctx) {
    for (const FieldInfo& f : description.fields) {
        ctx.PushMember(f.name);
        out.Key(f.name);
        WriteValue(*f.value, f.In(self), out, ctx);
        ctx.Pop();
    }
}

void WriteValue(const ValueType& type, const void* value, JsonWriter& out, JsonContext& ctx) {
    switch (type.kind) {
        case Kind::Bool:
            return out.Bool(*static_cast<const bool*>(value));
        case Kind::Enum:
            // Enums are written by number, though Reader accepts names as well.
            if (type.isSigned) return out.Int(LoadSigned(value, type.size));
            return out.Int(static_cast<std::int64_t>(LoadUnsigned(value, type.size)));
        case Kind::Signed:
            return out.Int(LoadSigned(value, type.size));
        case Kind::Unsigned:
            return out.Unsigned(LoadUnsigned(value, type.size));
        case Kind::Float: {
            // JSON has no infinities or NaN: such a value could never be read back.
            const long double number = LoadFloat(value, type.size);
            // Narrowed before the test because the engine's JSON numbers are 32-bit floats: a
            // double beyond the float range becomes infinite here and is refused too.
            const auto single = static_cast<float>(number);
            if (std::isfinite(single)) return out.Float(single);
            return WriteNonFinite(static_cast<double>(number), out, ctx);
        }
        case Kind::String:
            return out.String(*static_cast<const std::string*>(value));
        case Kind::Reference:
            return out.Null();  // live references mean nothing in a saved record
        case Kind::Optional: {
            const void* held = type.get(value);
            if (!held) return out.Null();
            return WriteValue(*type.element, held, out, ctx);
        }
        case Kind::Pointer:
            return WritePointer(type, type.get(value), out, ctx);
        case Kind::Vector:
        case Kind::Array:
            return WriteList(type, value, out, ctx);
        case Kind::Record:
            out.BeginObject();
            WriteRecord(type.describe(), value, out, ctx);
            return out.EndObject();
        case Kind::Unsupported:
            break;
    }
    // Null fills the place of the value, so the text stays well formed even though the write is
    // reported as failed.
    out.Null();
    ctx.Fail("values of type " + type.name() + " cannot be written");
}

// Expects `in` to be an object: that check sits in Reader::Value, which this call passes by.
void ReadRecord(const ClassDescription& description, void* self, const Json& in, JsonContext& ctx) {
    Reader<TreeInput>::Record(description, self, TreeInput(in), ctx);
}

void ReadValue(const ValueType& type, void* value, const Json& in, JsonContext& ctx) {
    Reader<TreeInput>::Value(type, value, TreeInput(in), ctx);
}

// True means that the text was valid JSON; mismatched fields are reported in `ctx` alone. On
// false, `malformed` holds the parser's message and the value has not been touched.
bool ReadText(const ValueType& type, void* value, std::string_view text, JsonContext& ctx,
              std::string& malformed) {
    // References handed to a resolver keep pointing into the value they were read from: those reads keep
    // the tree.
    if (!ctx.readReference) {
        JsonTape tape;
        // When the tape cannot be built, nothing has been read into the value yet, so the tree
        // parse below can start over and supplies the error text if it fails as well.
        if (tape.Build(text)) {
            Reader<TapeInput>::Value(type, value, TapeInput(tape, 0), ctx);
            return true;
        }
    }
    JsonParse parsed = JsonText::Parse(text);
    if (!parsed.ok()) {
        malformed = std::move(parsed.error);
        return false;
    }
    ReadValue(type, value, parsed.value, ctx);
    return true;
}

}  // namespace Engine::detail
