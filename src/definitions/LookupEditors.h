/*
 * Declares the six LookupEditor subclasses, each adding nothing but a constructor that supplies
 * its fixed description, and one global pointer per window. The pointers are defined, as nullptr,
 * next to the constructors.
 */
#pragma once

#include "LookupEditor.h"

// The six lookup-list editors: one window each, told apart only by their description.

class TFrm_HarcamaBirimi : public LookupEditor
{
    Q_OBJECT
public:
    // The parent goes to LookupEditor, and the description is fixed inside the constructor's
    // definition.
    explicit TFrm_HarcamaBirimi(QWidget *parent = nullptr);
};
extern TFrm_HarcamaBirimi *Frm_HarcamaBirimi;

class TFrm_HarcamaTuru : public LookupEditor
{
    Q_OBJECT
public:
    explicit TFrm_HarcamaTuru(QWidget *parent = nullptr);
};
extern TFrm_HarcamaTuru *Frm_HarcamaTuru;

class TFrm_HarcamaAltTuru : public LookupEditor
{
    Q_OBJECT
public:
    explicit TFrm_HarcamaAltTuru(QWidget *parent = nullptr);
};
extern TFrm_HarcamaAltTuru *Frm_HarcamaAltTuru;

class TFrm_OdemeAraci : public LookupEditor
{
    Q_OBJECT
public:
    explicit TFrm_OdemeAraci(QWidget *parent = nullptr);
};
extern TFrm_OdemeAraci *Frm_OdemeAraci;

class TFrm_TahsilatTuru : public LookupEditor
{
    Q_OBJECT
public:
    explicit TFrm_TahsilatTuru(QWidget *parent = nullptr);
};
extern TFrm_TahsilatTuru *Frm_TahsilatTuru;

class TFrm_TahsilatBirimi : public LookupEditor
{
    Q_OBJECT
public:
    explicit TFrm_TahsilatBirimi(QWidget *parent = nullptr);
};
extern TFrm_TahsilatBirimi *Frm_TahsilatBirimi;
