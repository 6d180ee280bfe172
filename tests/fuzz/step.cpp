/*
 * Converts step sequences to and from printable lines, removes steps along with every step that
 * depends on them, and writes sequences out as a C program for the engine's command header. Text
 * travels as hex bytes in lines and as escaped C strings in programs. Values become float or int
 * literals according to the type of the planned parameter.
 */
#include "step.h"

#include "command_plans.h"
#include "routine_statements.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Each byte becomes two lowercase hex digits, so "A" becomes "41". This keeps text free of spaces,
// which decodeStep relies on when it splits words.
std::string hexBytes(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string fromHexBytes(const std::string& hex) {
    std::string out;
    // A trailing odd digit is ignored, since only complete pairs are read.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

} // namespace

std::string cString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char octal[8];
            // Three octal digits always, so a following digit character cannot be read as part of
            // the escape. A newline becomes \012.
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        }
    }
    return out + "\"";
}

std::string cFloat(Word bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) return "__builtin_nanf(\"\")";
    if (std::isinf(value)) return value < 0 ? "-__builtin_inff()" : "__builtin_inff()";
    char text[48];
    // Nine significant digits are enough for a float to read back to the same bits.
    std::snprintf(text, sizeof text, "%.9gf", static_cast<double>(value));
    std::string out = text;
    // Output such as "2f" is not a valid C literal, so ".0" goes before the f, giving "2.0f".
    if (out.find_first_of(".e") == std::string::npos) out.insert(out.size() - 1, ".0");
    return out;
}

std::string cInteger(Word bits) {
    const auto value = static_cast<int32_t>(bits);
    // The literal 2147483648 does not fit in an int, so the minimum is written as an expression.
    if (value == INT32_MIN) return "(-2147483647 - 1)";
    return std::to_string(value);
}

bool Step::passesDeadHandle() const {
    for (const Argument& argument : arguments)
        if (argument.dead) return true;
    return false;
}

std::string encodeStep(const Step& step) {
    std::ostringstream line;
    line << step.command;
    for (const Argument& a : step.arguments) {
        switch (a.source) {
        case Argument::Source::Value:
            // An uppercase tag marks a dead handle. Values are written in hex, and result indices
            // in decimal.
            line << (a.dead ? " V" : " v") << std::hex << a.value << std::dec;
            break;
        case Argument::Source::Result: line << (a.dead ? " R" : " r") << a.step; break;
        case Argument::Source::Text: line << " t" << hexBytes(a.text); break;
        }
    }
    return line.str();
}

Step decodeStep(const std::string& line) {
    std::istringstream in(line);
    Step step;
    in >> step.command;
    std::string word;
    while (in >> word) {
        Argument a;
        const char tag = word[0];
        const std::string rest = word.substr(1);
        a.dead = tag == 'V' || tag == 'R';
        if (tag == 'v' || tag == 'V') {
            a.source = Argument::Source::Value;
            a.value = static_cast<Word>(std::stoul(rest, nullptr, 16));
        } else if (tag == 'r' || tag == 'R') {
            a.source = Argument::Source::Result;
            a.step = std::stoi(rest);
        } else {
            a.source = Argument::Source::Text;
            a.text = fromHexBytes(rest);
        }
        step.arguments.push_back(a);
    }
    return step;
}

// This is a single forward pass, which relies on each result reference pointing to an earlier
// step. By the time a step is reached, that earlier step's fate and new index are already known.
// For example, dropping {1} from four steps, where step 2 uses r1 and step 3 uses r0, also drops
// step 2 and keeps step 3 as index 1, still using r0.
std::vector<Step> withoutSteps(const std::vector<Step>& steps, const std::set<int>& dropped) {
    std::set<int> gone = dropped;
    std::vector<int> renumbered(steps.size(), -1);
    std::vector<Step> kept;
    for (size_t i = 0; i < steps.size(); ++i) {
        bool keep = !gone.count(static_cast<int>(i));
        for (const Argument& a : steps[i].arguments)
            if (a.source == Argument::Source::Result && gone.count(a.step)) keep = false;
        if (!keep) {
            gone.insert(static_cast<int>(i));
            continue;
        }
        renumbered[i] = static_cast<int>(kept.size());
        kept.push_back(steps[i]);
        for (Argument& a : kept.back().arguments)
            if (a.source == Argument::Source::Result)
                a.step = renumbered[static_cast<size_t>(a.step)];
    }
    return kept;
}

std::string programText(const std::vector<Step>& steps) {
    const auto& plans = commandPlans();
    // Only steps whose results are referred to get an h variable, declared at the top and set to 0
    // before any call.
    std::set<int> used;
    for (const Step& step : steps)
        for (const Argument& a : step.arguments)
            if (a.source == Argument::Source::Result) used.insert(a.step);
    bool statements = false;
    for (const Step& step : steps)
        if (plans[static_cast<size_t>(step.command)].statement >= 0) statements = true;
    std::ostringstream out;
    out << "#include \"ember_commands.h\"\n\n";
    if (statements) out << programRecordsText();
    out << "void __MAIN(void) {\n";
    for (int step : used) out << "    int h" << step << " = 0;\n";
    if (statements) out << programStartText();
    for (size_t i = 0; i < steps.size(); ++i) {
        const CommandPlan& plan = plans[static_cast<size_t>(steps[i].command)];
        if (plan.statement >= 0) {
            out << "    " << statementText(steps[i]) << "\n";
            continue;
        }
        out << "    ";
        if (used.count(static_cast<int>(i))) out << "h" << i << " = ";
        out << plan.name << "(";
        for (size_t k = 0; k < steps[i].arguments.size(); ++k) {
            const Argument& a = steps[i].arguments[k];
            if (k) out << ", ";
            switch (a.source) {
            case Argument::Source::Value:
                // A '#' parameter takes the bits as a float literal. Any other type takes them as
                // an int.
                out << (plan.parameters[k].type == '#' ? cFloat(a.value) : cInteger(a.value));
                break;
            case Argument::Source::Result: out << "h" << a.step; break;
            case Argument::Source::Text: out << "_ebStrConst(" << cString(a.text) << ")"; break;
            }
        }
        out << ");" << (steps[i].passesDeadHandle() ? " /* a dead handle */" : "") << "\n";
    }
    out << "}\n";
    return out.str();
}
