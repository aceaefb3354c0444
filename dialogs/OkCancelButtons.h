/*
 * Builds a button box whose two buttons call the given functions, with pcOwner as the connection
 * context, so neither runs once pcOwner is destroyed.
 */
#pragma once

#include <QDialogButtonBox>
#include <QPushButton>

#include <functional>

// The OK (default) and Cancel buttons the set-up windows end with.
inline QDialogButtonBox* pcOkCancelButtons(QObject* pcOwner, std::function<void()> fnOK, std::function<void()> fnCancel)
{
    // The box starts without a parent; adding it to a window's layout hands it over to that
    // window.
    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcOK = pcButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcOK->setDefault(true);
    QObject::connect(pcOK, &QPushButton::clicked, pcOwner, std::move(fnOK));
    QObject::connect(pcCancel, &QPushButton::clicked, pcOwner, std::move(fnCancel));
    return pcButtons;
}
