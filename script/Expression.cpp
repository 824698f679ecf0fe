// Index of this file:
//   - operands (variable reads by letter and index)
//   - Evaluate
//   - Assign
//   - TestCondition
#include "script/Expression.h"

#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace orv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// '&' and '|' end an expression, which leaves them free to join the terms of a condition; the
// bitwise operators are written "_&" and "_|" instead.
bool isEndCharacter(char c) { return c == 0 || std::strchr("!&,;<=>]|", c) != nullptr; }

// Arithmetic wraps as 32-bit integers do, and never traps.
int32_t wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Both operands are widened to 64 bits first, so INT32_MIN / -1 gives 2147483648 and wraps to
// -2147483648 instead of trapping. A zero divisor gives 0.
int32_t apply(char op, int32_t left, int32_t right) {
    switch (op) {
    case '+': return wrap(int64_t(left) + right);
    case '-': return wrap(int64_t(left) - right);
    case '*': return wrap(int64_t(left) * right);
    case '/': return right == 0 ? 0 : wrap(int64_t(left) / right);
    case '%': return right == 0 ? 0 : static_cast<int32_t>(int64_t(left) % right);
    case '&': return left & right;
    case '|': return left | right;
    case 'X': return left ^ right;
    }
    return 0;
}

// Reads `digits` decimal digits; false when one of them is not a digit.
bool readIndex(const char*& p, int digits, int& index) {
    index = 0;
    for (int i = 0; i < digits; ++i) {
        if (!isDigit(p[i])) return false;
        index = index * 10 + (p[i] - '0');
    }
    p += digits;
    return true;
}

// The digit count also bounds the index: three digits reach 999, four reach 9999 and one reaches
// 9, and no parsed index is negative. readVariable relies on this, as it does not check the index
// itself.
int indexDigits(char letter) { return letter == 'T' ? 4 : letter == 'G' ? 1 : 3; }

int32_t readVariable(Engine& e, char letter, int index) {
    Variables& v = e.vars;
    switch (letter) {
    case 'F': return v.F.test(index) ? 1 : 0;
    case 'E': return v.E.test(index) ? 1 : 0;
    case 'T': return v.T.test(index) ? 1 : 0;
    case 'V': return v.V[index];
    case 'S': return v.S[index];
    case 'G': return v.G[index];
    case 'P': {
        // P reads through a pointer: with V005 = 12, P005 gives V012. The stored number can be
        // anything, so a target outside 0 to 999 reads as 0.
        int target = v.V[index];
        return target >= 0 && target < 1000 ? v.V[target] : 0;
    }
    }
    return 0;
}

bool isOperandLetter(char c) { return std::strchr("FETVSGP", c) != nullptr && c != 0; }

// The random operand: R and a bound of up to seven digits, the first character after R
// always counting as a digit.
int32_t readRandom(Engine& e, const char*& p) {
    int64_t bound = 0;
    int taken = 0;
    if (*p != 0) {
        bound = *p - '0';
        ++p;
        ++taken;
    }
    while (taken < 7 && isDigit(*p)) {
        bound = bound * 10 + (*p - '0');
        ++p;
        ++taken;
    }
    // The draw is taken before the bound is tested, so R0 gives 0 but still moves the generator
    // on.
    int32_t draw = e.random.next();
    return bound == 0 ? 0 : static_cast<int32_t>(draw % bound);
}

}  // namespace

// Keeps one operator waiting until its right operand is complete. For "2+3*4", '+' stores 2, '*'
// turns that into 2 + 3 = 5, and the end makes 5 * 4 = 20. The initial 0 and '+' make an empty
// text 0 and "-5" minus five. `failed` is set but not cleared here, so a caller must start it at
// false.
int32_t Evaluate(Engine& e, const char* text, const char** end, bool* failed) {
    int32_t accumulator = 0;
    int32_t value = 0;
    char pending = '+';
    const char* p = text;
    auto finish = [&](int32_t result) {
        if (end) *end = p;
        return result;
    };
    while (!isEndCharacter(*p)) {
        char c = *p;
        if (isDigit(c)) {
            value = wrap(int64_t(value) * 10 + (c - '0'));
            ++p;
        } else if (isOperandLetter(c)) {
            ++p;
            int index;
            if (!readIndex(p, indexDigits(c), index)) {
                if (failed) *failed = true;
                return finish(0);
            }
            value = readVariable(e, c, index);
        } else if (c == 'R') {
            ++p;
            value = readRandom(e, p);
        } else if (std::strchr("+-*/%", c)) {
            accumulator = apply(pending, accumulator, value);
            pending = c;
            value = 0;
            ++p;
        } else if (c == '_' && (p[1] == '&' || p[1] == '|' || p[1] == 'X')) {
            // Both characters are consumed together; a '&' or '|' left behind would end the scan
            // on the next pass.
            accumulator = apply(pending, accumulator, value);
            pending = p[1];
            value = 0;
            p += 2;
        } else {
            // `failed` stays as it was, since a bad index alone counts as a script error. `end` is
            // left on the unexpected character, and TestCondition skips on from there.
            return finish(0);
        }
    }
    return finish(apply(pending, accumulator, value));
}

// Checks the index of V, S, G and P itself, because a caller other than Assign need not have
// parsed it from digits. A store outside the range is dropped without a warning.
void storeVariable(Engine& e, char letter, int index, int32_t value) {
    Variables& v = e.vars;
    switch (letter) {
    case 'E':
    case 'F':
    case 'T': {
        if (value != 0 && value != 1) return;
        if (letter == 'E') v.E.set(index, value == 1);
        else if (letter == 'F') v.F.set(index, value == 1);
        else v.T.set(index, value == 1);
        return;
    }
    case 'V':
        if (index >= 0 && index < 1000) v.V[index] = value;
        return;
    case 'S':
        if (index < 0 || index >= 1000) return;
        v.S[index] = value;
        if (index == 0 || index == 28) refreshSaveLoadControls(e);
        return;
    case 'G':
        if (index >= 0 && index < 10) v.G[index] = value;
        return;
    case 'P': {
        int target = index >= 0 && index < 1000 ? v.V[index] : -1;
        if (target >= 0 && target < 1000) v.V[target] = value;
        return;
    }
    }
}

namespace {

// Upper-cases ASCII letters and drops blanks, tabs and full-width blanks, stepping over
// two-byte characters whole.
std::string normaliseAssignment(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        // These are the lead bytes of Shift-JIS. The second byte may lie between 'a' and 'z', so
        // the pair is copied unchanged; upper-casing it would give a different character.
        bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
        if (lead && p[1] != 0) {
            if (!(p[0] == 0x81 && p[1] == 0x40)) out.append(reinterpret_cast<const char*>(p), 2);
            p += 2;
            continue;
        }
        if (*p != ' ' && *p != '\t') out += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
        ++p;
    }
    return out;
}

}  // namespace

// Items run one by one, so a later one sees the results of an earlier one: with V001 = 1,
// "V001=V001+1;V002=V001" leaves 2 in both. Assignments made before an error stay in force.
void Assign(Engine& e, const char* text) {
    std::string list = normaliseAssignment(text);
    size_t start = 0;
    while (start < list.size()) {
        const char* item = list.c_str() + start;
        char letter = item[0];
        int digits = indexDigits(letter);
        const char* p = item + 1;
        int index;
        if (!readIndex(p, digits, index)) {
            scriptWarning(e, "bad variable index in '" + std::string(item) + "'");
            return;
        }
        // One character (written '=') stands between the index and the expression.
        if (*p == 0) return;
        bool failed = false;
        int32_t value = Evaluate(e, p + 1, nullptr, &failed);
        if (failed) {
            scriptWarning(e, "bad variable index in '" + std::string(item) + "'");
            return;
        }
        storeVariable(e, letter, index, value);
        // Evaluate can stop ahead of the semicolon, at a ',' or an unexpected character; the rest
        // of the item is then skipped.
        size_t semicolon = list.find(';', start);
        if (semicolon == std::string::npos) return;
        start = semicolon + 1;
    }
}

namespace {

bool isComparisonOrJoin(char c) { return c != 0 && std::strchr("=!<>&|", c) != nullptr; }

bool compare(const std::string& op, int32_t left, int32_t right) {
    if (op == "=" || op == "==") return left == right;
    if (op == "!" || op == "!=") return left != right;
    if (op == "<") return left < right;
    if (op == "<=") return left <= right;
    if (op == ">") return left > right;
    if (op == ">=") return left >= right;
    return false;
}

}  // namespace

// Terms are joined strictly left to right, and the first deciding join ends the test: in "A&B|C" a
// false A gives false without C being looked at, and in "A|B&C" a true A gives true.
bool TestCondition(Engine& e, const char* text) {
    if (*text == '(') ++text;
    std::string condition;
    for (const char* p = text; *p && *p != ')' && condition.size() < 100; ++p) {
        if (*p == ' ') continue;
        condition += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    }
    const char* p = condition.c_str();
    bool last = false;
    for (;;) {
        bool failed = false;
        const char* after = nullptr;
        int32_t left = Evaluate(e, p, &after, &failed);
        p = after;
        while (*p && !isComparisonOrJoin(*p)) ++p;
        if (*p == 0 || *p == '&' || *p == '|') {
            last = false;  // a term without a comparison is false
        } else {
            std::string op(1, *p++);
            if (*p == '=') op += *p++;
            int32_t right = Evaluate(e, p, &after, &failed);
            p = after;
            while (*p && !isComparisonOrJoin(*p)) ++p;
            last = compare(op, left, right);
        }
        // A bad index makes the whole condition false, even when a '|' follows with a term that
        // would be true.
        if (failed) {
            scriptWarning(e, "bad variable index in condition '" + condition + "'");
            return false;
        }
        if (*p == 0) return last;
        if (*p == '&' && !last) return false;
        if (*p == '|' && last) return true;
        ++p;
    }
}

}  // namespace orv
