// PrintTexts: the texts of printer settings and printing.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Has static getters only and no objects. Each one is defined from a row of the list in
// print_texts.cpp, so a new text needs a declaration here and a row of the same name there. None
// takes an argument: a text with "{e}" is returned with the mark in it, for outcomeText to fill.
class PrintTexts {
public:
    PrintTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString printerStatus();
    static QString printerConnected();
    static QString printerDisconnected();
    static QString choosePrinter();
    static QString testPrint();
    static QString testPrintSuccess();
    static QString paperSize();
    static QString printMargins();
    static QString printMarginsHint();
    static QString marginRight();
    static QString marginLeft();
    static QString contentScale();
    static QString contentScaleHint();
    static QString printDarkness();
    static QString printDarknessHint();
    static QString darknessLight();
    static QString darknessNormal();
    static QString darknessDark();
    static QString devOptions();
    static QString printPreviewToggle();
    static QString printPreviewTitle();
    static QString printAction();
    static QString noPairedDevices();
    static QString noUsbDevices();
    static QString printerBluetooth();
    static QString printerUsb();
    static QString printerNetwork();
    static QString printerSystem();
    static QString ipAddress();
    static QString port();
    static QString savePrinter();
    static QString printLanguage();
    static QString choosePrintLanguage();
    static QString printInvoice();
    static QString printing();
    static QString printFailed();
    static QString autoPrint();

    // The texts of the codes of a failed outcome (PrintCode; "{e}" is the error's text).
    static QString printNoPrinter();
    static QString printNoTemplate();
    static QString printHtmlFailed();
    // Has no "{e}", unlike printHtmlFailed, so an argument given to outcomeText does not show.
    static QString printHtmlTooLarge();
    static QString printRasterFailed();
    static QString printPrepareFailed();
    // Here "{e}" is a number: the most rows of dots a receipt may have.
    static QString printTooLong();
    static QString printPreviewDeclined();
    static QString printSystemFailed();
    static QString printBadUsbAddress();
    static QString printNetworkNoAddress();
    // Here "{e}" is the port number that was turned down.
    static QString printNetworkBadPort();
    static QString printNetworkRefused();
    static QString printNetworkNotFound();
    static QString printNetworkNoAnswer();
    static QString printNetworkUnreachable();
    static QString printNetworkDropped();
    static QString printNetworkStalled();
    // Differs from a plain failure: all the data was taken and only the confirmation is lacking,
    // so the receipt may already be on paper and printing again may give a second one.
    static QString printNetworkUnconfirmed();
    static QString printNetworkFailed();
    static QString printUsbNoAccess();
    static QString printUsbFailed();
    static QString printBtNoPrinter();
    static QString printBtNoPermission();
    static QString printBtOff();
    static QString printBtConnectFailed();
    static QString printBtWriteFailed();
    static QString printBtFailed();
};

}  // namespace kelu
