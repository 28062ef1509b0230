#pragma once

// Posting engine of purchases and orders. Start-up creates it last; it holds the purchase
// options of the session.
class TGlobalI {
public:
    TGlobalI() = default;
    TGlobalI(const TGlobalI&) = delete;
    TGlobalI& operator=(const TGlobalI&) = delete;
};

extern TGlobalI* GlobalI;
