#pragma once

// Posting engine of the movement documents. Start-up creates it first; it holds the session
// settings the postings read.
class TGLobalAC {
public:
    TGLobalAC() = default;
    TGLobalAC(const TGLobalAC&) = delete;
    TGLobalAC& operator=(const TGLobalAC&) = delete;
};

extern TGLobalAC* GLobalAC;
