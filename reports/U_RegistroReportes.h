#pragma once

class TGlobalC;

namespace interaction {
class ModalWindows;
}

// Every report dialog of the depreciation and cost reports, under its class name.
void RegistrarReportes(interaction::ModalWindows& ventanas, TGlobalC& global);
