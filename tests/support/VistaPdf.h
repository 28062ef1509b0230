#pragma once

#include "app/U_Reporte.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportOutput.h"

#include <QProcess>
#include <QStringList>

#include <functional>

// The double that previews a report by writing it to a PDF, read back as text: each preview adds
// the text of its pages to m_textos and the report's name to m_nombres; every other call is the
// scripted double's.
class VistaPdf : public interaction::ScriptedService {
public:
    explicit VistaPdf(QString pdf) : m_pdf(std::move(pdf)) {}
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        if (name != kVistaPrevia)
            return interaction::ScriptedService::showModal(name, arguments);
        const auto* reporte =
            static_cast<const report::PreparedReport*>(arguments.value(QStringLiteral("reporte")).value<const void*>());
        if (m_alMostrar)
            m_alMostrar();
        m_nombres << reporte->name();
        m_paginas << reporte->pageSize();
        report::exportPdf(*reporte, m_pdf);
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
        texto.waitForFinished();
        m_textos << QString::fromUtf8(texto.readAllStandardOutput());
        return {true, {}};
    }
    QStringList m_textos;
    // Run as each preview comes up, before it is written.
    std::function<void()> m_alMostrar;
    // The names of the reports previewed, and their page sizes in millimetres.
    QStringList m_nombres;
    QList<QSizeF> m_paginas;

private:
    QString m_pdf;
};
