// Component field values <-> DataValue, driven by the component registry's FieldType.
//
//   bool true | int 3 | float 0.5 | string "Player" | Vector2 [x, y] | Vector3 [x, y] or [x, y, z]
//   Color [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB", "#RRGGBBAA" | enum "SWORD" (by name)
//   object/component reference null or {"ref": ...} (resolved by the object builder)
//   resource null or "jtzs_wo" (by resource name) | list [element, ...]
//   record {"member": value, ...} (members left out keep their defaults)
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/data/data_error.h"
#include "engine/data/data_value.h"

namespace engine {

struct FieldReadHooks {
  // A reference element: its field type, its place (list indices and record member indices,
  // outermost first), its value.
  std::function<void(const FieldType&, const std::vector<size_t>&, const DataValue&)> reference;
  // A resource name (a string value); returns nullptr after adding an error.
  std::function<std::shared_ptr<Resource>(const FieldType&, const DataValue&)> resource;
};

struct FieldWriteHooks {
  std::function<DataValue(const FieldType&, const HandleBase&)> reference;
};

// Writes value into the field; on a mismatch adds an error and leaves that part unchanged.
bool ReadFieldValue(void* field, const FieldType& type, const DataValue& value, DataErrors& errors,
                    const FieldReadHooks& hooks);
DataValue WriteFieldValue(const void* field, const FieldType& type, const FieldWriteHooks& hooks);

// "a boolean", "a list of colours", ... for messages.
std::string DescribeFieldType(const FieldType& type);
// The value at `indices` (list indices, record member indices) inside a field; the field itself for none.
void* FieldElement(void* field, const FieldType& type, const std::vector<size_t>& indices,
                   const FieldType** elementType);

// False, with an error on each number outside [min, max], when a data value for the field
// (a number, a vector, or a list of them) leaves the field's declared range.
bool CheckFieldRange(const FieldInfo& field, const DataValue& value, DataErrors& errors);
bool CheckNumbersInRange(const DataValue& value, double min, double max, DataErrors& errors);

// Small readers shared with the object builder.
bool ReadVector3(const DataValue& v, Vector3& out, DataErrors& errors);
bool ReadFloat(const DataValue& v, float& out, DataErrors& errors);

}  // namespace engine
