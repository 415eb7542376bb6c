// The one entry point of the print module (PrintModule.cpp), which QtPrinter loads by name.
#pragma once

class QImage;

// Prints one image as one page on the default printer: 0, or the number of the failure.
extern "C" int quorvel_print_page(const QImage& image);

// The name QtPrinter resolves in the module.
inline constexpr char QuorvelPrintPageSymbol[] = "quorvel_print_page";
