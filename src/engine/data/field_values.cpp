/*
 * Converts between DataValue trees and C++ fields reached through untyped pointers, with a
 * FieldType saying what each pointer refers to. Reading goes from ReadFieldValue to ReadAt, which
 * switches on the kind and recurses through ReadList and ReadRecord, carrying along the path of
 * indices walked so far. References and resources are left to the caller's hooks, and FieldElement
 * follows such a path from the outer field again. Problems are added to DataErrors and reading
 * carries on with the next sibling, so one pass can report several. WriteFieldValue is the
 * opposite direction, and range checks work on the DataValue, apart from reading.
 */
#include "engine/data/field_values.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string Found(const DataValue& v) { return std::string(", found ") + v.kindName(); }

// Hands ok back so a caller can test and report in one line, for example "expected a boolean,
// found a string".
bool Expect(bool ok, const DataValue& v, const FieldType& type, DataErrors& errors) {
  if (!ok) errors.Add(v, "expected " + DescribeFieldType(type) + Found(v));
  return ok;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Reads an array of 2..max numbers into out[]; false (with an error) otherwise.
bool ReadNumbers(const DataValue& v, float* out, size_t min, size_t max, const char* what, DataErrors& errors) {
  // For an array the length is added, since the kind alone would not explain the refusal:
  // "expected a vector [x, y], found an array of 3".
  if (!v.isArray() || v.size() < min || v.size() > max) {
    errors.Add(v, std::string("expected ") + what + Found(v) + (v.isArray() ? " of " + std::to_string(v.size()) : ""));
    return false;
  }
  bool ok = true;
  // ReadFloat stands before "&& ok" so that it runs for each element and reports each bad one.
  // Good elements are stored even when the result is false, which is why callers pass a scratch
  // array of at least max floats.
  for (size_t i = 0; i < v.size(); ++i) ok = ReadFloat(v.items()[i], out[i], errors) && ok;
  return ok;
}

bool ReadColor(const DataValue& v, Color& out, DataErrors& errors) {
  if (v.isString()) {
    if (ReadHexColor(v.asString(), out)) return true;
    errors.Add(v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + v.asString() + "\"");
    return false;
  }
  // Alpha stays 1 when the array has only three channels.
  float c[4] = {1, 1, 1, 1};
  if (!ReadNumbers(v, c, 3, 4, "a colour [r, g, b] or [r, g, b, a] in 0..1", errors)) return false;
  // Only arrays need this check: a hex channel is a byte divided by 255 and cannot leave 0..1.
  for (size_t i = 0; i < v.size(); ++i)
    if (c[i] < 0 || c[i] > 1) {
      errors.Add(v.items()[i], "expected a colour channel in 0..1, found " + std::to_string(c[i]));
      return false;
    }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The stored value is the position of the name in enumInfo->names, so reordering the names changes
// what an int means. The match is exact, including case.
bool ReadEnum(const DataValue& v, const FieldType& type, int& out, DataErrors& errors) {
  const std::vector<std::string> none;
  const auto& names = type.enumInfo ? type.enumInfo->names : none;
  if (v.isString())
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == v.asString()) {
        out = static_cast<int>(i);
        return true;
      }
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + ("\"" + n + "\"");
  errors.Add(v, "expected one of " + list + (v.isString() ? ", found \"" + v.asString() + "\"" : Found(v)));
  return false;
}

// Declared ahead because ReadAt calls these two and they call ReadAt for their elements and
// members.
bool ReadList(void* field, const FieldType& type, const DataValue& v, DataErrors& errors, const FieldReadHooks& hooks,
              std::vector<size_t>& indices);
bool ReadRecord(void* field, const FieldType& type, const DataValue& v, DataErrors& errors, const FieldReadHooks& hooks,
                std::vector<size_t>& indices);

// The casts are unchecked: field must point to an object of the C++ type that type.kind stands
// for. indices is the path from the outermost field to this one, empty at the top.
bool ReadAt(void* field, const FieldType& type, const DataValue& v, DataErrors& errors, const FieldReadHooks& hooks,
            std::vector<size_t>& indices) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!Expect(v.isBool(), v, type, errors)) return false;
      *static_cast<bool*>(field) = v.asBool();
      return true;
    case FieldKind::Int:
      // Only Kind::Int passes, so 3.0, which is parsed as a Float, is refused.
      if (!Expect(v.isInt(), v, type, errors)) return false;
      // Compared as 64 bits before the cast, which would otherwise change the value: 2147483648 is
      // one too large.
      if (v.asInt() < INT_MIN || v.asInt() > INT_MAX) {
        errors.Add(v, "expected an integer that fits 32 bits, found " + std::to_string(v.asInt()));
        return false;
      }
      *static_cast<int*>(field) = static_cast<int>(v.asInt());
      return true;
    case FieldKind::Float: return ReadFloat(v, *static_cast<float*>(field), errors);
    case FieldKind::String:
      if (!Expect(v.isString(), v, type, errors)) return false;
      *static_cast<std::string*>(field) = v.asString();
      return true;
    case FieldKind::Vector2: {
      // Read into a scratch array first, so a vector with one bad component leaves the field
      // untouched.
      float c[2];
      if (!ReadNumbers(v, c, 2, 2, "a vector [x, y]", errors)) return false;
      *static_cast<Vector2*>(field) = {c[0], c[1]};
      return true;
    }
    case FieldKind::Vector3: return ReadVector3(v, *static_cast<Vector3*>(field), errors);
    case FieldKind::Color: return ReadColor(v, *static_cast<Color*>(field), errors);
    case FieldKind::Enum: return ReadEnum(v, type, *static_cast<int*>(field), errors);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      if (v.isNull()) {
        static_cast<HandleBase*>(field)->Reset();
        return true;
      }
      if (!Expect(v.isObject(), v, type, errors)) return false;
      // The field is not written here. The hook gets the type, the path and the JSON object, and
      // its outcome does not affect the result of the read.
      if (hooks.reference) hooks.reference(type, indices, v);
      return true;
    case FieldKind::Resource: {
      if (v.isNull()) {
        type.setResource(field, nullptr);
        return true;
      }
      if (!Expect(v.isString(), v, type, errors)) return false;
      // ReadAt adds no error of its own when no resource comes back, so a message can only come
      // from the hook. The field then keeps its old resource.
      std::shared_ptr<Resource> r = hooks.resource ? hooks.resource(type, v) : nullptr;
      if (!r) return false;
      type.setResource(field, std::move(r));
      return true;
    }
    case FieldKind::List: return ReadList(field, type, v, errors, hooks, indices);
    case FieldKind::Record: return ReadRecord(field, type, v, errors, hooks, indices);
  }
  return false;
}

// Members missing from the object keep their defaults; a member the record lacks is an error.
bool ReadRecord(void* field, const FieldType& type, const DataValue& v, DataErrors& errors, const FieldReadHooks& hooks,
                std::vector<size_t>& indices) {
  if (!Expect(v.isObject(), v, type, errors)) return false;
  const RecordInfo& info = *type.record;
  bool ok = true;
  for (const auto& [key, value] : v.members()) {
    // Member order in the file does not matter: each key is looked up by name, and i becomes the
    // member's step in the path.
    size_t i = 0;
    while (i < info.members.size() && info.members[i].name != key) ++i;
    if (i == info.members.size()) {
      std::string names;
      for (const RecordMember& m : info.members) names += (names.empty() ? "" : ", ") + ("\"" + m.name + "\"");
      errors.Add(value, "a " + info.name + " has no member \"" + key + "\" (it has " + names + ")");
      ok = false;
      continue;
    }
    // Pushed and popped around the call so that siblings start from the same path. Member 2 of
    // list item 3 is read with the path {3, 2}.
    indices.push_back(i);
    ok = ReadAt(info.members[i].access(field), *info.members[i].type, value, errors, hooks, indices) && ok;
    indices.pop_back();
  }
  // Runs only when all given members were read, so it never judges a half-read record. It sees the
  // filled record, including defaults of absent members; an empty string means no objection.
  if (ok && info.validate) {
    const std::string why = info.validate(field);
    if (!why.empty()) {
      errors.Add(v, why);
      return false;
    }
  }
  return ok;
}

bool ReadList(void* field, const FieldType& type, const DataValue& v, DataErrors& errors, const FieldReadHooks& hooks,
              std::vector<size_t>& indices) {
  if (!Expect(v.isArray(), v, type, errors)) return false;
  // Resized before any element is read, since at() needs the slot to exist. The list ends up as
  // long as the JSON array even if some elements fail.
  type.resize(field, v.size());
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    indices.push_back(i);
    ok = ReadAt(type.at(field, i), *type.element, v.items()[i], errors, hooks, indices) && ok;
    indices.pop_back();
  }
  return ok;
}

// Float32 keeps the output short: a component of 0.1f is written as 0.1.
DataValue Numbers(std::initializer_list<float> values) {
  DataValue a = DataValue::Array();
  for (float f : values) a.Push(DataValue::Float32(f));
  return a;
}

}  // namespace

// %g keeps six significant digits and drops trailing zeros: 0.25 stays "0.25", 1000000 becomes
// "1e+06".
std::string Number(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// The same limits apply to each number in an array, however deeply nested, so a vector is checked
// component by component. Both ends are inclusive.
bool CheckNumbersInRange(const DataValue& v, double min, double max, DataErrors& errors) {
  if (v.isArray()) {
    bool ok = true;
    for (const DataValue& item : v.items()) ok = CheckNumbersInRange(item, min, max, errors) && ok;
    return ok;
  }
  if (!v.isNumber()) return true;  // the reader names the wrong kind
  const double d = v.asNumber();
  if (d >= min && d <= max) return true;
  // An infinite max is left out of the text: 0 with no upper limit reads "0 or more", 0 with 1
  // reads "0..1".
  std::string range = std::isinf(max) ? Number(min) + " or more" : Number(min) + ".." + Number(max);
  // A count typed as 1000000 is shown as typed, not as 1e+06.
  errors.Add(v, "expected a number in " + range + ", found " + (v.isInt() ? std::to_string(v.asInt()) : Number(d)));
  return false;
}

bool CheckFieldRange(const FieldInfo& field, const DataValue& value, DataErrors& errors) {
  // Infinite limits on both sides mean the field has no range, so the value need not be walked.
  if (std::isinf(field.min) && std::isinf(field.max)) return true;
  return CheckNumbersInRange(value, field.min, field.max, errors);
}

bool ReadFloat(const DataValue& v, float& out, DataErrors& errors) {
  if (!v.isNumber()) {
    errors.Add(v, "expected a number" + Found(v));
    return false;
  }
  const double d = v.asNumber();
  // Checked as a double, because converting a value beyond FLT_MAX to float is undefined
  // behaviour. 1e39 is refused here; integers are accepted as numbers.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    errors.Add(v, "expected a number within the range of a float");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ReadVector3(const DataValue& v, Vector3& out, DataErrors& errors) {
  // z keeps its 0 when only two numbers are given: [4, 5] becomes (4, 5, 0).
  float c[3] = {0, 0, 0};
  if (!ReadNumbers(v, c, 2, 3, "a vector [x, y] or [x, y, z]", errors)) return false;
  out = {c[0], c[1], c[2]};
  return true;
}

// On false the field may be partly changed, since lists and records are filled in place. A caller
// that needs all or nothing should read into a copy.
bool ReadFieldValue(void* field, const FieldType& type, const DataValue& value, DataErrors& errors,
                    const FieldReadHooks& hooks) {
  std::vector<size_t> indices;
  return ReadAt(field, type, value, errors, hooks, indices);
}

DataValue WriteFieldValue(const void* field, const FieldType& type, const FieldWriteHooks& hooks) {
  switch (type.kind) {
    case FieldKind::Bool: return DataValue::Bool(*static_cast<const bool*>(field));
    case FieldKind::Int: return DataValue::Int(*static_cast<const int*>(field));
    case FieldKind::Float: return DataValue::Float32(*static_cast<const float*>(field));
    case FieldKind::String: return DataValue::String(*static_cast<const std::string*>(field));
    case FieldKind::Vector2: {
      auto v = *static_cast<const Vector2*>(field);
      return Numbers({v.x, v.y});
    }
    case FieldKind::Vector3: {
      auto v = *static_cast<const Vector3*>(field);
      return Numbers({v.x, v.y, v.z});
    }
    case FieldKind::Color: {
      auto c = *static_cast<const Color*>(field);
      return Numbers({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: {
      const int i = *static_cast<const int*>(field);
      // The bounds test guards the index into names; a value with no name is written as its plain
      // integer.
      if (type.enumInfo && i >= 0 && i < static_cast<int>(type.enumInfo->names.size()))
        return DataValue::String(type.enumInfo->names[i]);
      return DataValue::Int(i);
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      auto& h = *static_cast<const HandleBase*>(field);
      // Both an empty handle and a missing hook are written as null, which ReadAt takes as "clear
      // the reference".
      if (!h || !hooks.reference) return DataValue::Null();
      return hooks.reference(type, h);
    }
    case FieldKind::Resource: {
      std::shared_ptr<Resource> r = type.getResource(field);
      return r ? DataValue::String(r->name) : DataValue::Null();
    }
    case FieldKind::List: {
      DataValue a = DataValue::Array();
      // at() is given a non-const pointer, as access() is for records below; the elements are only
      // read here.
      void* list = const_cast<void*>(field);
      for (size_t i = 0, n = type.size(field); i < n; ++i)
        a.Push(WriteFieldValue(type.at(list, i), *type.element, hooks));
      return a;
    }
    case FieldKind::Record: {
      DataValue o = DataValue::Object();
      void* record = const_cast<void*>(field);
      for (const RecordMember& m : type.record->members)
        o.Add(m.name, WriteFieldValue(m.access(record), *m.type, hooks));
      return o;
    }
  }
  return DataValue::Null();
}

// Recurses into list elements, giving "a list (each a number)", but for a record lists only the
// member names.
std::string DescribeFieldType(const FieldType& type) {
  switch (type.kind) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vector2: return "a vector [x, y]";
    case FieldKind::Vector3: return "a vector [x, y, z]";
    case FieldKind::Color: return "a colour";
    case FieldKind::Enum: return "an enum name";
    case FieldKind::ObjectRef: return "an object reference {\"ref\": ...} or null";
    case FieldKind::ComponentRef: return "a component reference {\"ref\": ...} or null";
    case FieldKind::Resource: return "a resource name or null";
    case FieldKind::List: return "a list (each " + DescribeFieldType(*type.element) + ")";
    case FieldKind::Record: {
      std::string names;
      for (const RecordMember& m : type.record->members) names += (names.empty() ? "" : ", ") + ("\"" + m.name + "\"");
      return "an object {" + names + "}";
    }
  }
  return "?";
}

// Each index is one step down, into a record member or a list element, as ReadAt recorded it; an
// empty path gives the field itself.
void* FieldElement(void* field, const FieldType& type, const std::vector<size_t>& indices,
                   const FieldType** elementType) {
  const FieldType* t = &type;
  for (size_t i : indices) {
    if (t->kind == FieldKind::Record && i < t->record->members.size()) {
      field = t->record->members[i].access(field);
      t = t->record->members[i].type;
      continue;
    }
    // Also reached by a record whose index is out of range. A path that no longer fits, say
    // because the list has become shorter, gives nullptr and leaves *elementType unset, so test
    // the result first.
    if (t->kind != FieldKind::List || i >= t->size(field)) return nullptr;
    field = t->at(field, i);
    t = t->element;
  }
  *elementType = t;
  return field;
}

}  // namespace engine
