/*
  Ledger schema version 4, from version 3: the recurring entries and the
  occurrences they have posted. The text of the tables is the one of
  ledger.sql; a ledger brought up to date starts without recurring entries.
*/

/*
  A recurring entry: the fields of an expense (KAYIT_TURU 'H') or a
  collection ('T') card, and the rule of its due days: KURAL 1 every month
  on day GUN, 2 every ARALIK days, 3 every year on ILK_TARIH's day; from
  ILK_TARIH on, until SON_TARIH or for ADET occurrences or for ever;
  IS_GUNU 1 moves an occurrence on a Saturday or Sunday to the Monday.
  BIRIM, TUR and ALT_TUR are the unit, type and subtype of the record's
  kind (ALT_TUR and KIMDEN only for the kind that has them).
*/
CREATE SEQUENCE GEN_DUZENLI_ISLEM_ID;

CREATE TABLE DUZENLI_ISLEM (
  ID              INTEGER NOT NULL,
  KAYIT_TURU      CHAR(1) NOT NULL,
  ACIKLAMA        VARCHAR(500),
  BIRIM           INTEGER,
  TUR             INTEGER,
  ALT_TUR         INTEGER,
  ODEME_ARACI     INTEGER,
  KIMDEN          VARCHAR(250),
  PARA_BIRIMI     VARCHAR(10),
  TUTAR           NUMERIC(18,2),
  KURAL           SMALLINT NOT NULL,
  GUN             SMALLINT,
  ARALIK          INTEGER,
  ILK_TARIH       DATE NOT NULL,
  SON_TARIH       DATE,
  ADET            INTEGER,
  IS_GUNU         SMALLINT DEFAULT 0 NOT NULL,
  AKTIF           SMALLINT DEFAULT 1 NOT NULL,
  CONSTRAINT PK_DUZENLI_ISLEM PRIMARY KEY (ID),
  CONSTRAINT CK_DUZENLI_ISLEM_KAYIT_TURU CHECK (KAYIT_TURU IN ('H', 'T')),
  CONSTRAINT CK_DUZENLI_ISLEM_KURAL CHECK (KURAL IN (1, 2, 3))
);

/*
  Every occurrence that has become a record, once: the key is the entry and
  the due day its rule gives, and the row is written in the transaction that
  writes the record, so two workstations posting at once, a crash in the
  middle or a clock set back never post an occurrence twice. The row stays
  when the user deletes the record: a deleted occurrence is not posted again.
  Deleting an entry deletes its rows here in the same transaction.
*/
CREATE TABLE DUZENLI_KAYIT (
  DUZENLI_ID      INTEGER NOT NULL,
  VADE            DATE NOT NULL,
  KAYIT_ID        INTEGER,
  CONSTRAINT PK_DUZENLI_KAYIT PRIMARY KEY (DUZENLI_ID, VADE)
);
