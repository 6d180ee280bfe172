/*
 * Runs fuzz statements against the runtime by calling its routines by link name, the way compiled
 * code would, and renders each statement as C text that makes the same calls in the same order.
 * Each of the seven families has three parts: a draw function that turns random numbers into a
 * Step's arguments, a run function that makes the calls against one shared set of Records, and a
 * text function that writes the matching C. appendStatementPlans must run before drawStatement,
 * runStatement or statementText, because it sets the offset that turns a step's command into a row
 * of the statement table. startProgramRecords opens a run by dimensioning the arrays and restoring
 * the data, and endProgramRecords closes it by releasing what the run holds. Every routine call is
 * logged in order with a flag that is set once the call returns, so a routine that raises a
 * runtime error leaves its entry unset.
 */
#include "routine_statements.h"

#include "argument_values.h"

#include "core/boundary/boundary.h"
#include "core/boundary/signature.h"
#include "core/values/value_layouts.h"
#include "program/runtime_modules.h"

#include <sdl_events.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <type_traits>

namespace {

// ---- Calling routines as compiled code does, and counting the calls ----

std::map<std::string, const void*>* collecting = nullptr;

// Callback for registerAllCommands. It keeps only internal symbols and stores each one under its
// signature with an underscore in front, which is the key that linkAddress looks up. It writes
// through collecting, so it may only run while linkAddresses has that pointer set.
void collectAddress(const char* signature, const void* address) {
    if (isInternalSymbol(signature)) (*collecting)[std::string("_") + signature] = address;
}

// Internal routines and data records by link name.
const std::map<std::string, const void*>& linkAddresses() {
    // Built once, on first use, by running the registration with the collector pointed at a local
    // map. The pointer is cleared again as soon as registration ends.
    static const std::map<std::string, const void*> addresses = [] {
        std::map<std::string, const void*> all;
        collecting = &all;
        registerAllCommands(collectAddress);
        collecting = nullptr;
        return all;
    }();
    return addresses;
}

// std::map::at throws std::out_of_range for an unknown link name, and it does so before call has
// logged anything.
const void* linkAddress(const char* link) { return linkAddresses().at(link); }

// One entry per routine call, in the order the calls began: the link name and whether the call
// returned. The names are kept as raw pointers, so callers pass string literals that outlive the
// log.
std::vector<std::pair<const char*, bool>> calls;

// Turns one argument into its 32-bit stack word. nullptr becomes 0 and other pointers are narrowed
// to 32 bits. A float passes its raw bits rather than a converted value, so 1.0f goes as
// 0x3F800000; integers are simply cast.
template <typename T> Word word(T value) {
    if constexpr (std::is_null_pointer_v<T>)
        return 0;
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<Word>(reinterpret_cast<uintptr_t>(value));
    else if constexpr (std::is_same_v<T, float>) {
        Word bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    } else
        return static_cast<Word>(value);
}

// Calls a routine by link name with the words of its arguments. A routine that raises a
// runtime error does not return here: its call stays counted as one that failed.
template <typename R = void, typename... A> R call(const char* link, A... arguments) {
    // Because arguments are evaluated before this body runs, any nested call written as an
    // argument is looked up, logged and made before this one. That keeps the log in source order
    // for expressions such as Store(a, Const(t)).
    const void* address = linkAddress(link);
    const std::array<Word, sizeof...(A)> words = {word(arguments)...};
    // The entry is logged as unfinished before the jump. Only a normal return reaches the line
    // that marks it done.
    calls.emplace_back(link, false);
    if constexpr (std::is_void_v<R>) {
        callRoutine<void>(address, words.data(), words.size());
        calls.back().second = true;
    } else {
        // The result is held in a local so the entry can be marked done before returning.
        const R result = callRoutine<R>(address, words.data(), words.size());
        calls.back().second = true;
        return result;
    }
}

// ---- The program's records, as a compiled module lays them out ----

template <int N> struct TypeRecord {
    // Same layout as struct ObjectType in programRecordsText: the type header, then one descriptor
    // pointer per field.
    ObjectType type;
    TypeDescriptor* fields[N];
};

// The array header followed by its two extents, as in struct Array. Once dimensioned, sizeOf and
// checkedIndex read extents[0] as the element count of the first dimension and extents[1] as the
// total element count.
struct ArrayRecord {
    ArrayBlock block;
    int32_t extents[2];
};

// Number of string slots and object slots. Drawn selectors are masked with &3 to stay inside them.
constexpr int variableCount = 4;

// Type Item: Field id%, name$, link.Item, score#. Type Pair: Field label$, item.Item,
// counts%[2], names$[1], link.Pair. Object variables 0 and 1 are Items, 2 and 3 Pairs.
struct Records {
    // The program's s[4]. Slots start null and hold whatever the string routines store into them.
    RuntimeString* strings[variableCount];
    // The program's o[4]. Slots 0 and 1 hold Items, 2 and 3 hold Pairs.
    ObjectCell* objects[variableCount];
    ObjectCell* each; // the loop variable of For Each without reference counting
    // Receives integer results: comparisons, conversions, handles, reads and arithmetic.
    int number;
    // Receives float results from the float routines and from Read.
    float real;
    // Vector descriptors for Pair's counts%[2] (3 ints) and names$[1] (2 strings). Their counts
    // must match the bounds of 3 and 2 that the field code checks.
    VectorType ints3, strs2;
    // Type Item has 4 fields and Pair has 5. Their field tables are filled in by records().
    TypeRecord<4> item;
    TypeRecord<5> pair;
    // Set to their declared extents and dimensioned by startProgramRecords; undimensioned by
    // endProgramRecords.
    ArrayRecord numbers, names, items; // numbers%(9), names$(3, 3), items.Item(5)
};

// The runtime's own descriptor for a simple type, found through the link table under its link
// name.
TypeDescriptor* simpleType(const char* link) {
    return static_cast<TypeDescriptor*>(const_cast<void*>(linkAddress(link)));
}

// Makes the used and free sentinels each point to themselves as next and prev, which is an empty
// circular ring. The cell layout is fields, next, prev, type, refCount.
void emptyRings(ObjectType& type, int fieldCount) {
    type.kind = objectKind;
    type.used = ObjectCell{nullptr, &type.used, &type.used, nullptr, 0};
    type.free = ObjectCell{nullptr, &type.free, &type.free, nullptr, 0};
    type.fieldCount = fieldCount;
}

// The Types keep their free rings from run to run: their cells are never given back.
Records& records() {
    // Allocated once and never freed, so the descriptors that point into it stay valid for the
    // whole process. Value-initialisation leaves every string, object and array data pointer null.
    // Item's link field and Pair's item and link fields point at the type records themselves, and
    // Pair's vector fields point at ints3 and strs2. This is the same graph that
    // programRecordsText declares in C.
    static Records* made = [] {
        auto* r = new Records{};
        TypeDescriptor* ints = simpleType("__ebIntType");
        TypeDescriptor* floats = simpleType("__ebFltType");
        TypeDescriptor* strings = simpleType("__ebStrType");
        r->ints3 = VectorType{vectorKind, 3, ints};
        r->strs2 = VectorType{vectorKind, 2, strings};
        emptyRings(r->item.type, 4);
        r->item.fields[0] = ints;
        r->item.fields[1] = strings;
        r->item.fields[2] = reinterpret_cast<TypeDescriptor*>(&r->item.type);
        r->item.fields[3] = floats;
        emptyRings(r->pair.type, 5);
        r->pair.fields[0] = strings;
        r->pair.fields[1] = reinterpret_cast<TypeDescriptor*>(&r->item.type);
        r->pair.fields[2] = reinterpret_cast<TypeDescriptor*>(&r->ints3);
        r->pair.fields[3] = reinterpret_cast<TypeDescriptor*>(&r->strs2);
        r->pair.fields[4] = reinterpret_cast<TypeDescriptor*>(&r->pair.type);
        return r;
    }();
    return *made;
}

// Variables 0 and 1 belong to Item and 2 and 3 to Pair. typeText gives the matching C name.
ObjectType* typeOf(int variable) {
    return variable < 2 ? &records().item.type : &records().pair.type;
}
const char* typeText(int variable) { return variable < 2 ? "&item" : "&pair"; }

// The Data block: Data 7, 3.7, "12abc", ... and, at the label more, Data "again", 42, ...
const DataEntry dataBlock[] = {{intKind, {7}},
                               {floatKind, {.f = 3.7f}},
                               {cStringKind, {.text = "12abc"}},
                               {intKind, {-3}},
                               {cStringKind, {.text = ""}},
                               {floatKind, {.f = 1e30f}},
                               {cStringKind, {.text = "2.5e3"}},
                               {intKind, {2147483647}},
                               {floatKind, {.f = -0.5f}},
                               {cStringKind, {.text = "text"}},
                               {dataEnd, {0}},
                               {cStringKind, {.text = "again"}},
                               {intKind, {42}},
                               {floatKind, {.f = 0.25f}},
                               {dataEnd, {0}}};
// Index of the first entry after the first dataEnd ("again"), which is where the label more
// points.
constexpr int moreLabel = 11;
// The C declaration of dataBlock, entry for entry. It must be changed together with dataBlock, or
// program text and run would read different data.
const char* const dataBlockText =
    "static struct DataEntry data[] = {{1, {.i = 7}}, {2, {.f = 3.7f}}, {4, {.text = \"12abc\"}},\n"
    "    {1, {.i = -3}}, {4, {.text = \"\"}}, {2, {.f = 1e30f}}, {4, {.text = \"2.5e3\"}},\n"
    "    {1, {.i = 2147483647}}, {2, {.f = -0.5f}}, {4, {.text = \"text\"}}, {0, {0}},\n"
    "    {4, {.text = \"again\"}}, {1, {.i = 42}}, {2, {.f = 0.25f}}, {0, {0}}};\n";

// The restore routine takes a plain pointer, so the const of the table is cast away here.
DataEntry* dataAt(int label) { return const_cast<DataEntry*>(dataBlock + label); }

// ---- Statements ----

enum Family { Strings, Arrays, Objects, Data, Arithmetic, Debugging, Events };

// The arguments of a statement: its variant first, then numbers and at most one text.
struct Statement {
    // Name given to the plan built from this row.
    const char* name;
    // Chooses the draw, run and text functions for the row.
    Family family;
    int variants; // draws among its variants: one may take two
    // Plan weight is variants times this, so a family is drawn roughly in proportion to how many
    // statements it covers.
    double weightPerVariant;
};

// Row i becomes plan firstStatementPlan + i. Objects, for example, weigh 18 × 1.5 = 27 against
// Debugging's 2 × 0.7 = 1.4.
const Statement statements[] = {
    {"(strings)", Strings, 11, 0.8},      {"(arrays)", Arrays, 10, 0.8},
    {"(objects)", Objects, 18, 1.5},      {"(data)", Data, 4, 0.8},
    {"(arithmetic)", Arithmetic, 7, 0.7}, {"(debugging)", Debugging, 2, 0.7},
    {"(input)", Events, 4, 1.5}};
constexpr int statementCount = sizeof statements / sizeof statements[0];

// The first plan of a statement, once the plans are built.
int firstStatementPlan = -1;

// Valid only for steps whose command lies in the range that appendStatementPlans added.
const Statement& statementOf(const Step& step) {
    return statements[step.command - firstStatementPlan];
}

// Argument k of a step, as a number.
int number(const Step& step, size_t k) { return static_cast<int32_t>(step.arguments[k].value); }
// Reads the word back as a float's bits, the reverse of what word does with a float.
float real(const Step& step, size_t k) {
    float value;
    std::memcpy(&value, &step.arguments[k].value, sizeof value);
    return value;
}
// Every family that reads a text puts it as the last argument, so back() finds it.
const char* text(const Step& step) { return step.arguments.back().text.c_str(); }

// Only value is set; source keeps its default.
Argument valueArgument(Word value) {
    Argument a;
    a.value = value;
    return a;
}

// A text argument drawn from the text domain.
Argument textArgument(std::mt19937& random) {
    Argument a;
    a.source = Argument::Source::Text;
    a.text = textValue(ValueDomain::Text, random);
    return a;
}

// Uniform enough for small counts: gives 0 to count − 1. count must be positive, because zero
// would divide by zero.
int below(int count, std::mt19937& random) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
}

// An index into count elements; one in eight is outside them, or the array error routine
// would run hardly more often than once in 2,000 calls.
int indexBelow(int count, std::mt19937& random) {
    // The out-of-range case is split evenly between count and −1, the two nearest bad indices. An
    // empty dimension gives 0 in the other case, which is still out of range.
    if (random() % 8 == 0) return random() % 2 ? count : -1;
    return count > 0 ? below(count, random) : 0;
}

// An index into a vector of count elements. Its check is against a constant, which
// leaves any program with few indices out of it: one in three is, or the vector error
// routine would hardly ever run.
int vectorIndex(int count, std::mt19937& random) {
    // Same split as indexBelow, but one time in three.
    if (random() % 3 == 0) return random() % 2 ? count : -1;
    return below(count, random);
}

// The highest index of a dimension: now and then one that makes an empty array or
// one that cannot be made.
int highestIndex(std::mt19937& random) {
    // One time in 40 it picks one of four edge values, and otherwise a highest index from 0 to 12.
    if (random() % 40 == 0) {
        static const int edges[] = {-1, -2, 100000, 2147483647};
        return edges[below(4, random)];
    }
    return below(13, random);
}

// Element counts of the arrays' dimensions as they are now.
int sizeOf(const ArrayRecord& array, int dimension) {
    // An undimensioned array has no elements. Dimension 1 divides the total by the first count:
    // extents of 4 and 16 give 4 and 16 / 4 = 4. A non-positive first count gives 0 instead of
    // dividing by it.
    if (!array.block.data) return 0;
    const int32_t before = dimension == 0 ? 1 : array.extents[dimension - 1];
    return before > 0 ? array.extents[dimension] / before : 0;
}

// ---- Strings: variant, a, b, number, float, text ----

// The most C strings one statement copies: the ring holds 256.
constexpr int maxCopies = 300;

// Arguments: 0 variant, 1 and 2 string slots a and b, 3 integer, 4 float bits, 5 text. Each case
// makes the same calls, in the same order, as the matching line of stringsText.
void runStrings(const Step& step) {
    Records& r = records();
    // Masking keeps any drawn number inside the four slots.
    RuntimeString** a = &r.strings[number(step, 1) & 3];
    RuntimeString** b = &r.strings[number(step, 2) & 3];
    const char* t = text(step);
    switch (number(step, 0)) {
    case 0: call("__ebStrStore", a, call<RuntimeString*>("__ebStrConst", t)); break;
    case 1: call("__ebStrStore", a, call<RuntimeString*>("__ebStrLoad", b)); break;
    case 2: {
        // Left and right are fetched as separate statements because C++ leaves the order of
        // function arguments unspecified. This way Load is always logged before Const, as the C
        // text reads.
        RuntimeString* left = call<RuntimeString*>("__ebStrLoad", b);
        RuntimeString* right = call<RuntimeString*>("__ebStrConst", t);
        call("__ebStrStore", a, call<RuntimeString*>("__ebStrConcat", left, right));
        break;
    }
    case 3: {
        // The compare reads slot a, while the concatenation above reads slot b.
        RuntimeString* left = call<RuntimeString*>("__ebStrLoad", a);
        RuntimeString* right = call<RuntimeString*>("__ebStrConst", t);
        r.number = call<int>("__ebStrCompare", left, right);
        break;
    }
    case 4: r.number = call<int>("__ebStrToInt", call<RuntimeString*>("__ebStrConst", t)); break;
    case 5: r.real = call<float>("__ebStrToFloat", call<RuntimeString*>("__ebStrConst", t)); break;
    case 6: call("__ebStrStore", a, call<RuntimeString*>("__ebStrFromInt", number(step, 3))); break;
    case 7: call("__ebStrStore", a, call<RuntimeString*>("__ebStrFromFloat", real(step, 4))); break;
    // Releases the string just loaded from a and leaves the slot unchanged.
    case 8: call("__ebStrRelease", call<RuntimeString*>("__ebStrLoad", a)); break;
    case 9: {
        // The C string comes from the routine's buffer ring and is turned straight back into a
        // runtime string stored in a.
        const char* c = call<const char*>("__ebStrToCStr", call<RuntimeString*>("__ebStrLoad", b));
        call("__ebStrStore", a, call<RuntimeString*>("__ebCStrToStr", c));
        break;
    }
    default:
        // C strings for a library, as many as the number says: past the ring of buffers
        // they are copied into, its buffers are used again with longer texts.
        for (int k = 0; k < std::clamp(number(step, 3), 0, maxCopies); ++k)
            call<const char*>("__ebStrToCStr",
                              call<RuntimeString*>("__ebStrConcat",
                                                   call<RuntimeString*>("__ebStrLoad", b),
                                                   call<RuntimeString*>("__ebStrFromInt", k)));
    }
}

// Must describe exactly the calls runStrings makes for the same step, with the same slots and
// literals, including the clamped loop count.
std::string stringsText(const Step& step) {
    const std::string a = "&s[" + std::to_string(number(step, 1) & 3) + "]";
    const std::string b = "&s[" + std::to_string(number(step, 2) & 3) + "]";
    const std::string t = "_ebStrConst(" + cString(step.arguments.back().text) + ")";
    switch (number(step, 0)) {
    case 0: return "_ebStrStore(" + a + ", " + t + ");";
    case 1: return "_ebStrStore(" + a + ", _ebStrLoad(" + b + "));";
    case 2: return "_ebStrStore(" + a + ", _ebStrConcat(_ebStrLoad(" + b + "), " + t + "));";
    case 3: return "number = _ebStrCompare(_ebStrLoad(" + a + "), " + t + ");";
    case 4: return "number = _ebStrToInt(" + t + ");";
    case 5: return "real = _ebStrToFloat(" + t + ");";
    case 6:
        return "_ebStrStore(" + a + ", _ebStrFromInt(" + cInteger(step.arguments[3].value) + "));";
    case 7:
        return "_ebStrStore(" + a + ", _ebStrFromFloat(" + cFloat(step.arguments[4].value) + "));";
    case 8: return "_ebStrRelease(_ebStrLoad(" + a + "));";
    case 9: return "_ebStrStore(" + a + ", _ebCStrToStr(_ebStrToCStr(_ebStrLoad(" + b + "))));";
    default:
        return "for (int k = 0; k < " + std::to_string(std::clamp(number(step, 3), 0, maxCopies)) +
               "; ++k) _ebStrToCStr(_ebStrConcat(_ebStrLoad(" + b + "), _ebStrFromInt(k)));";
    }
}

// A loop of C strings copies a few: a pass starts with the ring one copy short of its end
// (warmUp in sequence_run.h), so that they use its buffers again. Hundreds a loop would
// make its four routines most of the calls a run makes.
std::vector<Argument> drawStrings(std::mt19937& random) {
    // Variant 10 is the copy loop. Its count is 1 to 12 rather than an arbitrary integer, as the
    // comment above explains.
    const int variant = below(11, random);
    return {valueArgument(variant),
            valueArgument(below(4, random)),
            valueArgument(below(4, random)),
            valueArgument(variant == 10 ? 1 + below(12, random)
                                        : integerValue(ValueDomain::Integer, random)),
            valueArgument(floatValue(ValueDomain::Float, random)),
            textArgument(random)};
}

// ---- Arrays: variant, i, j, variable, string variable, number, highest indexes, text ----

ArrayRecord& arrayOf(int variant) {
    // Variant 0 selects numbers, 1 names, and any other value items.
    Records& r = records();
    return variant == 0 ? r.numbers : variant == 1 ? r.names : r.items;
}
const char* arrayName(int variant) {
    return variant == 0 ? "numbers" : variant == 1 ? "names" : "items";
}

// The bounds check of compiled code; the flat index of (i, j).
int checkedIndex(ArrayRecord& array, int i, int j, bool twoDimensions) {
    // The flat index is computed in 64 bits so that j × extents[0] cannot overflow int. The
    // unsigned test on i rejects both negative values and i ≥ extents[0]. With extents 4 and 16,
    // (1, 3) gives 13 and passes, while (1, 4) gives 17 and calls the error routine. When that
    // routine raises, call does not return, so the bad index is never used.
    const int64_t flat = twoDimensions ? int64_t(i) + int64_t(j) * array.extents[0] : i;
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(array.extents[0]) ||
        (twoDimensions && (flat < 0 || flat >= array.extents[1])))
        call("__ebArrayBoundsEx");
    return static_cast<int>(flat);
}

// The C form of the check in checkedIndex. Its || conditions are evaluated left to right, so the
// test on i comes first.
std::string checkText(const char* array, int i, int j, bool twoDimensions) {
    const std::string a = array, is = std::to_string(i), js = std::to_string(j);
    std::string condition = "(unsigned)" + is + " >= (unsigned)" + a + ".extents[0]";
    if (twoDimensions)
        condition += " || " + is + " + " + js + " * (long long)" + a + ".extents[0] >= " + a +
                     ".extents[1] || " + js + " < 0";
    return "if (" + condition + ") _ebArrayBoundsEx(); ";
}

// C text of the flat index, as checkedIndex computes it.
std::string flatText(const char* array, int i, int j, bool twoDimensions) {
    if (!twoDimensions) return std::to_string(i);
    return std::to_string(i) + " + " + std::to_string(j) + " * " + array + ".extents[0]";
}

// Whether the variant reads or writes an element of an array that is not dimensioned:
// after a Dim that failed, which ends a real program but not a sequence, the arrays
// stay empty until the next Dim.
bool arrayMissing(int variant) {
    // Only variants that touch an element need data. Dim (0 to 2) and the vector variant (8) do
    // not.
    Records& r = records();
    switch (variant) {
    case 3: return !r.numbers.block.data;
    case 4:
    case 6: return !r.names.block.data;
    case 5:
    case 7: return !r.items.block.data;
    default: return false;
    }
}

// The C counterpart of arrayMissing. It must name the same array for the same variants.
std::string arrayGuard(int variant) {
    switch (variant) {
    case 3: return "if (numbers.data) ";
    case 4:
    case 6: return "if (names.data) ";
    case 5:
    case 7: return "if (items.data) ";
    default: return "";
    }
}

// Arguments: 0 variant, 1 i, 2 j, 3 object variable, 4 string slot, 5 integer, 6 and 7 highest
// indices, 8 text. A missing array returns before any call, as the guard in the text skips its
// block.
void runArrays(const Step& step) {
    Records& r = records();
    const int variant = number(step, 0), i = number(step, 1), j = number(step, 2);
    if (arrayMissing(variant)) return;
    const int variable = number(step, 3) & 1;
    RuntimeString** s = &r.strings[number(step, 4) & 3];
    const char* t = text(step);
    switch (variant) {
    case 0:
    case 1:
    case 2: {
        ArrayRecord& array = arrayOf(variant);
        // Undim runs first, so a Dim never lands on an array that still holds data. The drawn
        // highest indices, including the edge values, then go into the extents for Dim to read.
        call("__ebUndimArray", &array.block);
        array.extents[0] = number(step, 6);
        array.extents[1] = number(step, 7);
        call<int>("__ebDimArray", &array.block);
        break;
    }
    // An integer element is written directly, with no routine, just as compiled code would store
    // it.
    case 3: r.numbers.block.data[checkedIndex(r.numbers, i, 0, false)].i = number(step, 5); break;
    case 4: {
        Value& element = r.names.block.data[checkedIndex(r.names, i, j, true)];
        call("__ebStrStore", &element.s, call<RuntimeString*>("__ebStrConst", t));
        break;
    }
    case 5: {
        Value& element = r.items.block.data[checkedIndex(r.items, i, 0, false)];
        call("__ebObjStore", &element.object, r.objects[variable]);
        break;
    }
    case 6: {
        Value& element = r.names.block.data[checkedIndex(r.names, i, j, true)];
        call("__ebStrStore", s, call<RuntimeString*>("__ebStrLoad", &element.s));
        break;
    }
    case 7: {
        Value& element = r.items.block.data[checkedIndex(r.items, i, 0, false)];
        call("__ebObjStore", &r.objects[variable], element.object);
        break;
    }
    default: {
        // A function's Local v$[1]: made, used and freed. Its index is checked first: a
        // bounds error ends a program, but a sequence goes on, and a vector made before it
        // would be left behind.
        if (static_cast<uint32_t>(i) >= 2u) call("__ebVecBoundsEx");
        // The vector comes from strs2, so it has two string elements. i has already been checked
        // to be 0 or 1 by this point.
        Value* vector = call<Value*>("__ebVecAlloc", &r.strs2);
        call("__ebStrStore", &vector[i].s, call<RuntimeString*>("__ebStrConst", t));
        call("__ebVecFree", vector, &r.strs2);
    }
    }
}

// Text for the statement inside any guard. It must match runArrays case by case.
std::string arrayStatementText(const Step& step) {
    const int variant = number(step, 0), i = number(step, 1), j = number(step, 2);
    const std::string o = "o[" + std::to_string(number(step, 3) & 1) + "]";
    const std::string s = "&s[" + std::to_string(number(step, 4) & 3) + "]";
    const std::string t = "_ebStrConst(" + cString(step.arguments.back().text) + ")";
    switch (variant) {
    case 0:
    case 1:
    case 2: {
        const std::string a = arrayName(variant);
        return "_ebUndimArray(&" + a + "); " + a +
               ".extents[0] = " + cInteger(step.arguments[6].value) + "; " + a +
               ".extents[1] = " + cInteger(step.arguments[7].value) + "; _ebDimArray(&" + a + ");";
    }
    case 3:
        return checkText("numbers", i, j, false) + "numbers.data[" + std::to_string(i) +
               "].i = " + cInteger(step.arguments[5].value) + ";";
    case 4:
        return checkText("names", i, j, true) + "_ebStrStore(&names.data[" +
               flatText("names", i, j, true) + "].s, " + t + ");";
    case 5:
        return checkText("items", i, j, false) + "_ebObjStore(&items.data[" + std::to_string(i) +
               "].object, " + o + ");";
    case 6:
        return checkText("names", i, j, true) + "_ebStrStore(" + s + ", _ebStrLoad(&names.data[" +
               flatText("names", i, j, true) + "].s));";
    case 7:
        return checkText("items", i, j, false) + "_ebObjStore(&" + o + ", items.data[" +
               std::to_string(i) + "].object);";
    default:
        return "{ if ((unsigned)" + std::to_string(i) +
               " >= 2u) _ebVecBoundsEx(); union Value* v = _ebVecAlloc(&strs2); _ebStrStore(&v[" +
               std::to_string(i) + "].s, " + t + "); _ebVecFree(v, &strs2); }";
    }
}

// Wraps guarded statements in a block so that the guard covers both the bounds check and the
// access.
std::string arraysText(const Step& step) {
    const std::string guard = arrayGuard(number(step, 0));
    return guard.empty() ? arrayStatementText(step)
                         : guard + "{ " + arrayStatementText(step) + " }";
}

std::vector<Argument> drawArrays(std::mt19937& random) {
    Records& r = records();
    // The vector statement takes two draws: its error routine runs only for the third of
    // its indices that lie outside, fewer than once in 2,000 calls with one draw.
    const int variant = std::min(below(10, random), 8);
    // Indices are drawn from the arrays' sizes at draw time, so a sequence that re-dimensions an
    // array changes what later draws aim at. The Dim variants leave i and j at 0.
    int i = 0, j = 0;
    switch (variant) {
    case 3: i = indexBelow(sizeOf(r.numbers, 0), random); break;
    case 4:
    case 6:
        i = indexBelow(sizeOf(r.names, 0), random);
        j = indexBelow(sizeOf(r.names, 1), random);
        break;
    case 5:
    case 7: i = indexBelow(sizeOf(r.items, 0), random); break;
    case 8: i = vectorIndex(2, random); break;
    default: break;
    }
    return {valueArgument(variant),
            valueArgument(i),
            valueArgument(j),
            valueArgument(below(2, random)),
            valueArgument(below(4, random)),
            valueArgument(integerValue(ValueDomain::Integer, random)),
            valueArgument(highestIndex(random)),
            valueArgument(highestIndex(random)),
            textArgument(random)};
}

// ---- Objects: variant, k, j, string variable, field, index, number, handle, body, text ----

// An object variable of the same Type as variable k.
int sameType(int k, int j) { return (k & 2) | (j & 1); }

// Raises the null object error for an empty variable.
void checkObject(ObjectCell* object) {
    if (!object) call("__ebNullObjEx");
}
// Also raises for a cell whose fields pointer is null, since fields are about to be read through
// it.
void checkLive(ObjectCell* object) {
    if (!object || !object->fields) call("__ebNullObjEx");
}

// Item fields go by field % 4: string 1, Item link 2, and the raw word for 0 and 3. Pair fields go
// by field % 5: string 0, Item 1, counts vector 2 (3 ints), names vector 3 (2 strings), Pair link
// 4. The vector bounds tests come before the access, so when a bounds error is raised, nothing is
// written out of range.
void storeField(ObjectCell*& object, int k, int j, int field, int index, int value, const char* t) {
    Records& r = records();
    checkLive(object);
    Value* fields = object->fields;
    if (k < 2) {
        switch (field % 4) {
        case 1: call("__ebStrStore", &fields[1].s, call<RuntimeString*>("__ebStrConst", t)); break;
        // j & 1 picks one of the Item variables, whatever Type k has.
        case 2: call("__ebObjStore", &fields[2].object, r.objects[j & 1]); break;
        default: fields[field % 4].i = value;
        }
        return;
    }
    switch (field % 5) {
    case 0: call("__ebStrStore", &fields[0].s, call<RuntimeString*>("__ebStrConst", t)); break;
    case 1: call("__ebObjStore", &fields[1].object, r.objects[j & 1]); break;
    case 2:
        if (static_cast<uint32_t>(index) >= 3u) call("__ebVecBoundsEx");
        fields[2].vector[index].i = value;
        break;
    case 3:
        if (static_cast<uint32_t>(index) >= 2u) call("__ebVecBoundsEx");
        call("__ebStrStore", &fields[3].vector[index].s, call<RuntimeString*>("__ebStrConst", t));
        break;
    // 2 | (j & 1) picks one of the Pair variables for Pair's link field.
    default: call("__ebObjStore", &fields[4].object, r.objects[2 | (j & 1)]);
    }
}

// Mirror of storeField. It reads each field into the string slot, the number, or an Item or Pair
// variable, using the same field numbering and bounds checks.
void loadField(ObjectCell*& object, int k, int j, int field, int index, RuntimeString** s) {
    Records& r = records();
    checkLive(object);
    Value* fields = object->fields;
    if (k < 2) {
        switch (field % 4) {
        case 1: call("__ebStrStore", s, call<RuntimeString*>("__ebStrLoad", &fields[1].s)); break;
        case 2: call("__ebObjStore", &r.objects[j & 1], fields[2].object); break;
        default: r.number = fields[field % 4].i;
        }
        return;
    }
    switch (field % 5) {
    case 0: call("__ebStrStore", s, call<RuntimeString*>("__ebStrLoad", &fields[0].s)); break;
    case 1: call("__ebObjStore", &r.objects[j & 1], fields[1].object); break;
    case 2:
        if (static_cast<uint32_t>(index) >= 3u) call("__ebVecBoundsEx");
        r.number = fields[2].vector[index].i;
        break;
    case 3:
        if (static_cast<uint32_t>(index) >= 2u) call("__ebVecBoundsEx");
        call("__ebStrStore", s, call<RuntimeString*>("__ebStrLoad", &fields[3].vector[index].s));
        break;
    default: call("__ebObjStore", &r.objects[2 | (j & 1)], fields[4].object);
    }
}

// Arguments: 0 variant, 1 k, 2 j, 3 string slot, 4 field, 5 index, 6 integer, 7 handle, 8 loop
// body, 9 text. object and other are references into r.objects, so stores through them update the
// variables.
void runObjects(const Step& step) {
    Records& r = records();
    const int k = number(step, 1) & 3, j = sameType(k, number(step, 2));
    // other is always of the same Type as object, because of sameType.
    ObjectCell*& object = r.objects[k];
    ObjectCell*& other = r.objects[j];
    RuntimeString** s = &r.strings[number(step, 3) & 3];
    ObjectType* type = typeOf(k);
    switch (number(step, 0)) {
    case 0: call("__ebObjStore", &object, call<ObjectCell*>("__ebObjNew", type)); break;
    case 1: call("__ebObjDelete", object); break;
    case 2: call("__ebObjDeleteEach", type); break;
    case 3: call("__ebObjStore", &object, call<ObjectCell*>("__ebObjFirst", type)); break;
    case 4: call("__ebObjStore", &object, call<ObjectCell*>("__ebObjLast", type)); break;
    case 5:
        checkObject(other);
        call("__ebObjStore", &object, call<ObjectCell*>("__ebObjNext", other));
        break;
    case 6:
        checkObject(other);
        call("__ebObjStore", &object, call<ObjectCell*>("__ebObjPrev", other));
        break;
    case 7:
        if (!object || !other) call("__ebNullObjEx");
        call("__ebObjInsBefore", object, other);
        break;
    case 8:
        if (!object || !other) call("__ebNullObjEx");
        call("__ebObjInsAfter", object, other);
        break;
    case 9:
        // The loop variable here is the object variable itself, passed by address. Body 1 deletes
        // the current object and body 2 stores it as a string; any other value runs an empty loop.
        for (int more = call<int>("__ebObjEachFirst", &object, type); more;
             more = call<int>("__ebObjEachNext", &object)) {
            if (number(step, 8) == 1) call("__ebObjDelete", object);
            if (number(step, 8) == 2)
                call("__ebStrStore", s, call<RuntimeString*>("__ebObjToStr", object));
        }
        break;
    case 10:
        // The loop variable is r.each, which endProgramRecords clears directly rather than through
        // a store.
        for (int more = call<int>("__ebObjEachFirst2", &r.each, type); more;
             more = call<int>("__ebObjEachNext2", &r.each))
            r.number = call<int>("__ebObjToHandle", r.each);
        break;
    case 11: {
        // A function's Local of the Type, given the variable's object and let go on return.
        ObjectCell* local = nullptr;
        // The store into a local and its release stand for a Local taking the object and letting
        // it go on return.
        call("__ebObjStore", &local, object);
        call("__ebObjRelease", local);
        break;
    }
    case 12: call("__ebStrStore", s, call<RuntimeString*>("__ebObjToStr", object)); break;
    case 13: r.number = call<int>("__ebObjToHandle", object); break;
    case 14:
        call("__ebObjStore", &object,
             call<ObjectCell*>("__ebObjFromHandle", number(step, 7), type));
        break;
    case 15: r.number = call<int>("__ebObjCompare", object, other); break;
    case 16:
        storeField(object, k, j, number(step, 4), number(step, 5), number(step, 6), text(step));
        break;
    default: loadField(object, k, j, number(step, 4), number(step, 5), s);
    }
}

// Uses the raw j, which yields the same variables as storeField and loadField. Those functions
// only read j & 1, and sameType keeps that bit. The leading null test mirrors checkLive.
std::string fieldText(const Step& step, bool store) {
    const int k = number(step, 1) & 3, j = number(step, 2);
    const int index = number(step, 5);
    const std::string o = "o[" + std::to_string(k) + "]";
    const std::string f = o + "->fields";
    const std::string s = "&s[" + std::to_string(number(step, 3) & 3) + "]";
    const std::string t = "_ebStrConst(" + cString(step.arguments.back().text) + ")";
    const std::string value = cInteger(step.arguments[6].value);
    std::string out = "if (!" + o + " || !" + o + "->fields) _ebNullObjEx(); ";
    const std::string vectorCheck = "if ((unsigned)" + std::to_string(index) + " >= ";
    const std::string item = "o[" + std::to_string(j & 1) + "]";
    const std::string pair = "o[" + std::to_string(2 | (j & 1)) + "]";
    if (k < 2) {
        const int field = number(step, 4) % 4;
        const std::string at = f + "[" + std::to_string(field) + "]";
        if (field == 1)
            return out + (store ? "_ebStrStore(&" + at + ".s, " + t + ");"
                                : "_ebStrStore(" + s + ", _ebStrLoad(&" + at + ".s));");
        if (field == 2)
            return out + (store ? "_ebObjStore(&" + at + ".object, " + item + ");"
                                : "_ebObjStore(&" + item + ", " + at + ".object);");
        return out + (store ? at + ".i = " + value + ";" : "number = " + at + ".i;");
    }
    const int field = number(step, 4) % 5;
    const std::string at = f + "[" + std::to_string(field) + "]";
    const std::string element = at + ".vector[" + std::to_string(index) + "]";
    switch (field) {
    case 0:
        return out + (store ? "_ebStrStore(&" + at + ".s, " + t + ");"
                            : "_ebStrStore(" + s + ", _ebStrLoad(&" + at + ".s));");
    case 1:
        return out + (store ? "_ebObjStore(&" + at + ".object, " + item + ");"
                            : "_ebObjStore(&" + item + ", " + at + ".object);");
    case 2:
        return out + vectorCheck + "3u) _ebVecBoundsEx(); " +
               (store ? element + ".i = " + value + ";" : "number = " + element + ".i;");
    case 3:
        return out + vectorCheck + "2u) _ebVecBoundsEx(); " +
               (store ? "_ebStrStore(&" + element + ".s, " + t + ");"
                      : "_ebStrStore(" + s + ", _ebStrLoad(&" + element + ".s));");
    default:
        return out + (store ? "_ebObjStore(&" + at + ".object, " + pair + ");"
                            : "_ebObjStore(&" + pair + ", " + at + ".object);");
    }
}

// Must match runObjects case by case. For Each, the second For Each, Local and the field variants
// spell out the same calls, in the same order.
std::string objectsText(const Step& step) {
    const int k = number(step, 1) & 3, j = sameType(k, number(step, 2));
    const std::string o = "o[" + std::to_string(k) + "]", other = "o[" + std::to_string(j) + "]";
    const std::string s = "&s[" + std::to_string(number(step, 3) & 3) + "]";
    const std::string type = typeText(k);
    const std::string nullCheck = "if (!" + other + ") _ebNullObjEx(); ";
    switch (number(step, 0)) {
    case 0: return "_ebObjStore(&" + o + ", _ebObjNew(" + type + "));";
    case 1: return "_ebObjDelete(" + o + ");";
    case 2: return "_ebObjDeleteEach(" + type + ");";
    case 3: return "_ebObjStore(&" + o + ", _ebObjFirst(" + type + "));";
    case 4: return "_ebObjStore(&" + o + ", _ebObjLast(" + type + "));";
    case 5: return nullCheck + "_ebObjStore(&" + o + ", _ebObjNext(" + other + "));";
    case 6: return nullCheck + "_ebObjStore(&" + o + ", _ebObjPrev(" + other + "));";
    case 7:
        return "if (!" + o + " || !" + other + ") _ebNullObjEx(); _ebObjInsBefore(" + o + ", " +
               other + ");";
    case 8:
        return "if (!" + o + " || !" + other + ") _ebNullObjEx(); _ebObjInsAfter(" + o + ", " +
               other + ");";
    case 9: {
        const int body = number(step, 8);
        const std::string inner = body == 1   ? "_ebObjDelete(" + o + ");"
                                  : body == 2 ? "_ebStrStore(" + s + ", _ebObjToStr(" + o + "));"
                                              : "";
        return "for (int more = _ebObjEachFirst(&" + o + ", " + type +
               "); more; more = _ebObjEachNext(&" + o + ")) { " + inner + " }";
    }
    case 10:
        return "for (int more = _ebObjEachFirst2(&each, " + type +
               "); more; more = _ebObjEachNext2(&each)) number = _ebObjToHandle(each);";
    case 11:
        return "{ struct ObjectCell* local = 0; _ebObjStore(&local, " + o +
               "); _ebObjRelease(local); }";
    case 12: return "_ebStrStore(" + s + ", _ebObjToStr(" + o + "));";
    case 13: return "number = _ebObjToHandle(" + o + ");";
    case 14:
        return "_ebObjStore(&" + o + ", _ebObjFromHandle(" + cInteger(step.arguments[7].value) +
               ", " + type + "));";
    case 15: return "number = _ebObjCompare(" + o + ", " + other + ");";
    case 16: return fieldText(step, true);
    default: return fieldText(step, false);
    }
}

// A variable of the Type of variables first and first + 1 that holds an object (a live
// one when asked) now, most of the time; any of the two when neither does.
int holding(int first, bool live, std::mt19937& random) {
    // One time in ten it returns the pick unchecked, so a variable without an object still gets
    // through now and then and reaches the null object error. Otherwise it prefers the pick, then
    // its partner, and falls back to the pick when neither qualifies.
    Records& r = records();
    const int pick = first + below(2, random);
    if (random() % 10 == 0) return pick;
    for (int v : {pick, pick ^ 1}) {
        const ObjectCell* object = r.objects[v];
        if (object && (!live || object->fields)) return v;
    }
    return pick;
}

// Whether one of the Type's variables holds a live object.
bool typeHeld(int first) {
    // first is 0 for Item or 2 for Pair. A cell with null fields does not count as held.
    Records& r = records();
    for (int v : {first, first + 1})
        if (r.objects[v] && r.objects[v]->fields) return true;
    return false;
}

std::vector<Argument> drawObjects(std::mt19937& random) {
    int variant = below(18, random);
    const int type = 2 * below(2, random);
    // New, Delete Each, First, Last, For Each and Handle need no object; Insert, After
    // and Before one in each variable, fields a live one. Most statements that need one
    // where there is none become a New.
    bool needs = variant == 1 || (variant >= 5 && variant <= 8) || variant >= 11;
    // With no live object of the Type, three times in four the statement turns into a New instead.
    if (needs && !typeHeld(type) && random() % 4 != 0) {
        variant = 0;
        needs = false;
    }
    // The field variants ask holding for a live object. Other statements that need an object
    // accept any non-null one.
    const int k = needs ? holding(type, variant >= 16, random) : type + below(2, random);
    const bool needsOther = variant >= 5 && variant <= 8;
    const int j = needsOther ? holding(type, false, random) : below(4, random);
    // The field is drawn over Item's 4 or Pair's 5 fields, to match the % 4 and % 5 in storeField
    // and loadField.
    const int field = below(k < 2 ? 4 : 5, random);
    // Vector length for Pair's counts (3) or names (2). It is 0 elsewhere, which makes the index
    // 0.
    const int count = k < 2 ? 0 : field == 2 ? 3 : 2;
    // Handles count from 1 in the order they were asked for.
    const int handle = random() % 8 == 0 ? -1 : below(10, random);
    return {valueArgument(variant),
            valueArgument(k),
            valueArgument(j),
            valueArgument(below(4, random)),
            valueArgument(field),
            valueArgument(count ? vectorIndex(count, random) : 0),
            valueArgument(integerValue(ValueDomain::Integer, random)),
            valueArgument(static_cast<Word>(handle)),
            valueArgument(below(3, random)),
            textArgument(random)};
}

// ---- Data: variant, label, string variable ----

void runData(const Step& step) {
    // Arguments: 0 variant, 1 label choice, 2 string slot. A non-zero label restores to more, and
    // zero restores to the start.
    Records& r = records();
    switch (number(step, 0)) {
    case 0: call("__ebRestore", dataAt(number(step, 1) ? moreLabel : 0)); break;
    case 1: r.number = call<int>("__ebReadInt"); break;
    case 2: r.real = call<float>("__ebReadFloat"); break;
    default:
        call("__ebStrStore", &r.strings[number(step, 2) & 3], call<RuntimeString*>("__ebReadStr"));
    }
}

std::string dataText(const Step& step) {
    switch (number(step, 0)) {
    case 0: return number(step, 1) ? "_ebRestore(&data[11]);" : "_ebRestore(data);";
    case 1: return "number = _ebReadInt();";
    case 2: return "real = _ebReadFloat();";
    default: return "_ebStrStore(&s[" + std::to_string(number(step, 2) & 3) + "], _ebReadStr());";
    }
}

std::vector<Argument> drawData(std::mt19937& random) {
    // Reads come a little more often than restores: now and then one runs out of data.
    const int variant = random() % 5 < 2 ? 0 : 1 + below(3, random);
    return {valueArgument(variant), valueArgument(below(2, random)),
            valueArgument(below(4, random))};
}

// ---- Arithmetic: variant, two integers, two floats ----

void runArithmetic(const Step& step) {
    // Arguments: 0 variant, 1 and 2 integers, 3 and 4 float bits. Integer routines take a and b
    // and float routines take x and y.
    Records& r = records();
    const int a = number(step, 1), b = number(step, 2);
    const float x = real(step, 3), y = real(step, 4);
    switch (number(step, 0)) {
    case 0: r.number = call<int>("__ebAbs", a); break;
    case 1: r.number = call<int>("__ebSgn", a); break;
    case 2: r.number = call<int>("__ebMod", a, b); break;
    case 3: r.real = call<float>("__ebFAbs", x); break;
    case 4: r.real = call<float>("__ebFSgn", x); break;
    case 5: r.real = call<float>("__ebFMod", x, y); break;
    default: r.real = call<float>("__ebFPow", x, y);
    }
}

// The literals are written from the raw words, so the text passes the same bit patterns the run
// does.
std::string arithmeticText(const Step& step) {
    const std::string a = cInteger(step.arguments[1].value), b = cInteger(step.arguments[2].value);
    const std::string x = cFloat(step.arguments[3].value), y = cFloat(step.arguments[4].value);
    switch (number(step, 0)) {
    case 0: return "number = _ebAbs(" + a + ");";
    case 1: return "number = _ebSgn(" + a + ");";
    case 2: return "number = _ebMod(" + a + ", " + b + ");";
    case 3: return "real = _ebFAbs(" + x + ");";
    case 4: return "real = _ebFSgn(" + x + ");";
    case 5: return "real = _ebFMod(" + x + ", " + y + ");";
    default: return "real = _ebFPow(" + x + ", " + y + ");";
    }
}

// Variant 0 to 6, then two integers and two floats from their domains.
std::vector<Argument> drawArithmetic(std::mt19937& random) {
    return {valueArgument(below(7, random)),
            valueArgument(integerValue(ValueDomain::Integer, random)),
            valueArgument(integerValue(ValueDomain::Integer, random)),
            valueArgument(floatValue(ValueDomain::Float, random)),
            valueArgument(floatValue(ValueDomain::Float, random))};
}

// ---- Debugging: variant, position ----

void runDebugging(const Step& step) {
    // Variant 0 reports a statement position with a file name. Variant 1 enters a function with
    // the string slots and Item as its records, then leaves it at once.
    Records& r = records();
    if (number(step, 0) == 0) {
        call("__ebDebugStmt", number(step, 1), "fuzz.eb");
        return;
    }
    call("__ebDebugEnter", &r.strings, &r.item, "Function");
    call("__ebDebugLeave");
}

// The array s decays to the address of its first slot, the same address as &r.strings.
std::string debuggingText(const Step& step) {
    if (number(step, 0) == 0)
        return "_ebDebugStmt(" + cInteger(step.arguments[1].value) + ", \"fuzz.eb\");";
    return "_ebDebugEnter(s, &item, \"Function\"); _ebDebugLeave();";
}

std::vector<Argument> drawDebugging(std::mt19937& random) {
    // Variant, then a position from 0 to 2^20 − 1.
    return {valueArgument(below(2, random)), valueArgument(below(1 << 20, random))};
}

// ---- Input events: variant, two numbers ----

// Keys that programs look at most, then any scan code.
const SDL_Scancode commonKeys[] = {
    SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE,    SDL_SCANCODE_LEFT,
    SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,      SDL_SCANCODE_A,
    SDL_SCANCODE_Z,     SDL_SCANCODE_1,      SDL_SCANCODE_LSHIFT,    SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT,  SDL_SCANCODE_F1,     SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_KP_ENTER};

// Arguments: 0 variant, 1 and 2 numbers. Events go through the push functions, not through call.
void runEvents(const Step& step) {
    const int a = number(step, 1), b = number(step, 2);
    switch (number(step, 0)) {
    case 0: pushKey(static_cast<SDL_Scancode>(a), b != 0); break;
    case 1: pushMotion(a, b); break;
    case 2: pushButton(static_cast<Uint8>(a), b != 0); break;
    default: pushWheel(a);
    }
}

// The event is written as a C comment, so the program text records it but runs nothing for it. b
// is compared as text, and since it comes from std::to_string, "0" means zero.
std::string eventsText(const Step& step) {
    const std::string a = std::to_string(number(step, 1)), b = std::to_string(number(step, 2));
    switch (number(step, 0)) {
    case 0:
        return "/* event: pushKey((SDL_Scancode)" + a + ", " + (b != "0" ? "true" : "false") +
               ") */";
    case 1: return "/* event: pushMotion(" + a + ", " + b + ") */";
    case 2: return "/* event: pushButton(" + a + ", " + (b != "0" ? "true" : "false") + ") */";
    default: return "/* event: pushWheel(" + a + ") */";
    }
}

// Key: three times in four a common key, otherwise a scan code from 4 to 284, plus a pressed flag.
// Motion: x from −20 to 179 and y from −20 to 139. Button: 1 to 5 plus a pressed flag. Wheel: −3
// to 3.
std::vector<Argument> drawEvents(std::mt19937& random) {
    const int variant = below(4, random);
    int a = 0, b = 0;
    switch (variant) {
    case 0:
        a = random() % 4 ? commonKeys[below(16, random)] : 4 + below(281, random);
        b = below(2, random);
        break;
    case 1:
        a = below(200, random) - 20;
        b = below(160, random) - 20;
        break;
    case 2:
        a = 1 + below(5, random);
        b = below(2, random);
        break;
    default: a = below(7, random) - 3;
    }
    return {valueArgument(variant), valueArgument(a), valueArgument(b)};
}

} // namespace

// Statement plans are appended in table order after whatever plans already exist, so
// firstStatementPlan plus the row index is each plan's command.
void appendStatementPlans(std::vector<CommandPlan>& plans) {
    firstStatementPlan = static_cast<int>(plans.size());
    for (int i = 0; i < statementCount; ++i) {
        CommandPlan plan;
        plan.name = statements[i].name;
        plan.statement = i;
        plan.weight = statements[i].variants * statements[i].weightPerVariant;
        plans.push_back(plan);
    }
}

Step drawStatement(int command, std::mt19937& random) {
    Step step;
    step.command = command;
    // The command must lie among the plans appendStatementPlans added, or the table index falls
    // outside statements.
    switch (statements[command - firstStatementPlan].family) {
    case Strings: step.arguments = drawStrings(random); break;
    case Arrays: step.arguments = drawArrays(random); break;
    case Objects: step.arguments = drawObjects(random); break;
    case Data: step.arguments = drawData(random); break;
    case Arithmetic: step.arguments = drawArithmetic(random); break;
    case Debugging: step.arguments = drawDebugging(random); break;
    case Events: step.arguments = drawEvents(random); break;
    }
    return step;
}

// Dispatches on the family of the step's row. The run functions read only the step and the shared
// records.
void runStatement(const Step& step) {
    switch (statementOf(step).family) {
    case Strings: runStrings(step); break;
    case Arrays: runArrays(step); break;
    case Objects: runObjects(step); break;
    case Data: runData(step); break;
    case Arithmetic: runArithmetic(step); break;
    case Debugging: runDebugging(step); break;
    case Events: runEvents(step); break;
    }
}

// Called at both ends of a run so that setup and teardown calls stay out of the log.
void forgetRoutineCalls() { calls.clear(); }
// Read by the caller after steps run, to see which routines were called and which returned.
const std::vector<std::pair<const char*, bool>>& routineCalls() { return calls; }

// Resets the three arrays to their declared extents (9; 3, 3; 5) and kinds, dimensions them, and
// points Read at the start of the data. It is the run counterpart of programStartText and must
// stay in step with it and with programRecordsText.
void startProgramRecords() {
    Records& r = records();
    r.numbers = ArrayRecord{{nullptr, intKind, 1}, {9, 0}};
    r.names = ArrayRecord{{nullptr, stringKind, 2}, {3, 3}};
    r.items = ArrayRecord{{nullptr, objectKind, 1}, {5, 0}};
    for (ArrayRecord* array : {&r.numbers, &r.names, &r.items})
        call<int>("__ebDimArray", &array->block);
    call("__ebRestore", dataAt(0));
    forgetRoutineCalls();
}

// Undimensions the arrays, deletes every object of both Types, then empties each object and string
// variable through the store routines. each is cleared directly, because the second For Each keeps
// no reference on it.
void endProgramRecords() {
    Records& r = records();
    for (ArrayRecord* array : {&r.numbers, &r.names, &r.items})
        call("__ebUndimArray", &array->block);
    call("__ebObjDeleteEach", &r.item.type);
    call("__ebObjDeleteEach", &r.pair.type);
    for (ObjectCell*& object : r.objects) call("__ebObjStore", &object, nullptr);
    r.each = nullptr;
    for (RuntimeString*& s : r.strings) call("__ebStrStore", &s, nullptr);
    forgetRoutineCalls();
}

// Lists the collected link names for which boundaryTypes gives a true result, leaving out
// __ebLoadLibs. The names come out in the map's sorted order.
std::vector<std::string> routineLinkNames() {
    std::vector<std::string> names;
    for (const auto& [link, address] : linkAddresses())
        if (boundaryTypes(address) && link != "__ebLoadLibs") names.push_back(link);
    return names;
}

// C declarations of the same records, in the same layout and with the same initial values as
// records(), dataBlock and startProgramRecords. The names s, o, each, number, real, item, pair,
// numbers, names, items, ints3 and strs2 are the ones the text functions refer to.
std::string programRecordsText() {
    return std::string(
               "union Value {\n"
               "    int i;\n"
               "    float f;\n"
               "    struct RuntimeString* s;\n"
               "    struct ObjectCell* object;\n"
               "    union Value* vector;\n"
               "};\n"
               "struct ObjectCell {\n"
               "    union Value* fields;\n"
               "    struct ObjectCell* next;\n"
               "    struct ObjectCell* prev;\n"
               "    void* type;\n"
               "    int refCount;\n"
               "};\n"
               "struct ObjectType {\n"
               "    int kind;\n"
               "    struct ObjectCell used, free;\n"
               "    int fieldCount;\n"
               "    void* fieldTypes[5];\n"
               "};\n"
               "struct Array {\n"
               "    union Value* data;\n"
               "    int kind, dimensions, extents[2];\n"
               "};\n"
               "struct DataEntry {\n"
               "    int kind;\n"
               "    union {\n"
               "        int i;\n"
               "        float f;\n"
               "        const char* text;\n"
               "    };\n"
               "};\n"
               "static struct {\n"
               "    int kind, count;\n"
               "    void* elementType;\n"
               "} ints3 = {6, 3, _ebIntType}, strs2 = {6, 2, _ebStrType};\n"
               "static struct ObjectType item = {5, {0, &item.used, &item.used, 0, 0},\n"
               "    {0, &item.free, &item.free, 0, 0}, 4, {_ebIntType, _ebStrType, &item, "
               "_ebFltType}};\n"
               "static struct ObjectType pair = {5, {0, &pair.used, &pair.used, 0, 0},\n"
               "    {0, &pair.free, &pair.free, 0, 0}, 5, {_ebStrType, &item, &ints3, &strs2, "
               "&pair}};\n"
               "static struct Array numbers = {0, 1, 1, {9, 0}}, names = {0, 3, 2, {3, 3}},\n"
               "    items = {0, 5, 1, {5, 0}};\n") +
           dataBlockText +
           "static struct RuntimeString* s[4];\n"
           "static struct ObjectCell *o[4], *each;\n"
           "static int number;\n"
           "static float real;\n\n";
}

// The C counterpart of startProgramRecords: three Dims and a restore to the start of the data.
std::string programStartText() {
    return "    _ebDimArray(&numbers);\n"
           "    _ebDimArray(&names);\n"
           "    _ebDimArray(&items);\n"
           "    _ebRestore(data);\n";
}

// Dispatches on the step's family to the text function that matches runStatement's choice. The
// empty return after the switch is never reached for the seven families.
std::string statementText(const Step& step) {
    switch (statementOf(step).family) {
    case Strings: return stringsText(step);
    case Arrays: return arraysText(step);
    case Objects: return objectsText(step);
    case Data: return dataText(step);
    case Arithmetic: return arithmeticText(step);
    case Debugging: return debuggingText(step);
    case Events: return eventsText(step);
    }
    return "";
}
