// Inflating one zlib stream in pieces, as PRAY blocks are stored: the stored
// bytes come from an input as they are read and the unpacked bytes go to an
// output as they are made, so neither side need be held whole.
#pragma once

#include <cstddef>
#include <string_view>

enum class TInflateResult { Ok, InitFailed, NotAtStreamEnd };

class TInflateInput {
public:
    virtual ~TInflateInput() = default;
    // The next stored bytes, empty when there are none; they stay valid until
    // the next call.
    virtual std::string_view Next() = 0;
    // True when Next has nothing more to give.
    virtual bool AtEnd() const = 0;
};

class TInflateOutput {
public:
    virtual ~TInflateOutput() = default;
    // Room for the next unpacked bytes, at most most of them (which may be
    // 0); size is set to what the room holds.
    virtual char* Room(size_t most, size_t& size) = 0;
    // count bytes were made at the start of the last room.
    virtual void Made(size_t count) = 0;
};

// Inflates the stream from input into output, which is given at most capacity
// bytes. NotAtStreamEnd when the stream is cut short, damaged or longer than
// capacity; what was made before that has gone to output.
TInflateResult InflateStream(TInflateInput& input, size_t capacity, TInflateOutput& output);
