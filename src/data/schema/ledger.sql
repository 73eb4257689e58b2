/*
  Company ledger: the empty template Bos_Data/DATA.FDB that every new
  company file is copied from.

  The file itself is created beforehand through the Firebird API (dialect 3,
  default character set UTF8), so VARCHAR lengths count characters.

  Deliberately absent:
  - Foreign keys. The lookup editors refuse to delete an entry in use on
    their own, and every list joins the lookups with LEFT JOIN, so a record
    whose key points to no entry must stay storable and listable.
  - DEFAULT values on the record columns. The windows set what a new record
    starts with: the database must not invent a currency or a paid state.
  - NOT NULL on anything but the keys. Every editing window posts an empty
    row first and fills it with later updates.
*/

/* ---------------------------------------------------------------- */
/* Lookup lists: short, user-maintained, referred to by ID.          */
/* ---------------------------------------------------------------- */

CREATE SEQUENCE GEN_TBL_HARCAMA_BIRIMI_ID;
CREATE SEQUENCE GEN_TBL_HARCAMA_TURU_ID;
CREATE SEQUENCE GEN_TBL_HARCAMA_ALT_TURU_ID;
CREATE SEQUENCE GEN_TBL_ODEME_ARACI_ID;
CREATE SEQUENCE GEN_TBL_TAHSILAT_BIRIMI_ID;
CREATE SEQUENCE GEN_TBL_TAHSILAT_TURU_ID;

CREATE TABLE TBL_HARCAMA_BIRIMI (
  ID              INTEGER NOT NULL,
  HARCAMA_BIRIMI  VARCHAR(100),
  CONSTRAINT PK_TBL_HARCAMA_BIRIMI PRIMARY KEY (ID)
);

CREATE TABLE TBL_HARCAMA_TURU (
  ID              INTEGER NOT NULL,
  HARCAMA_TURU    VARCHAR(100),
  CONSTRAINT PK_TBL_HARCAMA_TURU PRIMARY KEY (ID)
);

CREATE TABLE TBL_HARCAMA_ALT_TURU (
  ID               INTEGER NOT NULL,
  HARCAMA_ALT_TURU VARCHAR(100),
  CONSTRAINT PK_TBL_HARCAMA_ALT_TURU PRIMARY KEY (ID)
);

-- shared by expenses and collections
CREATE TABLE TBL_ODEME_ARACI (
  ID              INTEGER NOT NULL,
  ODEME_ARACI     VARCHAR(100),
  CONSTRAINT PK_TBL_ODEME_ARACI PRIMARY KEY (ID)
);

CREATE TABLE TBL_TAHSILAT_BIRIMI (
  ID              INTEGER NOT NULL,
  TAHSILAT_BIRIMI VARCHAR(100),
  CONSTRAINT PK_TBL_TAHSILAT_BIRIMI PRIMARY KEY (ID)
);

CREATE TABLE TBL_TAHSILAT_TURU (
  ID              INTEGER NOT NULL,
  TAHSILAT_TURU   VARCHAR(100),
  CONSTRAINT PK_TBL_TAHSILAT_TURU PRIMARY KEY (ID)
);

/* ---------------------------------------------------------------- */
/* Records                                                           */
/* ---------------------------------------------------------------- */

/*
  Shared choices of the two record tables:
  - Amounts are NUMERIC(18,2): stored as a scaled 64-bit integer, so sums
    are exact (no 0.1 + 0.2 drift) and wide enough for any real business.
  - ACIKLAMA takes the 500 characters the instalment entry allows.
  - PARA_BIRIMI holds a short code ("TL", "USD", "EURO", "GP").
  - ODENDI is 1 paid, 0 not paid, null not paid either.
  - VGUN, VAY, VYIL are the day, month and year of TARIH, kept by the
    triggers below whatever a statement sends for them. The monthly reports
    group on them.
*/

CREATE SEQUENCE GEN_TBL_HARCAMA_ID;

CREATE TABLE TBL_HARCAMA (
  ID               INTEGER NOT NULL,
  TARIH            DATE,
  ACIKLAMA         VARCHAR(500),
  HARCAMA_BIRIMI   INTEGER,
  HARCAMA_TURU     INTEGER,
  HARCAMA_ALT_TURU INTEGER,
  ODEME_ARACI      INTEGER,
  PARA_BIRIMI      VARCHAR(10),
  HARCAMA          NUMERIC(18,2),
  TAKSIT_ID        INTEGER,
  ODEME_TARIHI     DATE,
  ODENDI           SMALLINT,
  VGUN             SMALLINT,
  VAY              SMALLINT,
  VYIL             SMALLINT,
  CONSTRAINT PK_TBL_HARCAMA PRIMARY KEY (ID),
  CONSTRAINT CK_TBL_HARCAMA_ODENDI CHECK (ODENDI IS NULL OR ODENDI IN (0, 1))
);

CREATE SEQUENCE GEN_TBL_TAHSILAT_ID;

CREATE TABLE TBL_TAHSILAT (
  ID               INTEGER NOT NULL,
  TARIH            DATE,
  ACIKLAMA         VARCHAR(500),
  TAHSILAT_BIRIMI  INTEGER,
  KIMDEN           VARCHAR(250),
  TAHSILAT         NUMERIC(18,2),
  PARA_BIRIMI      VARCHAR(10),
  ODEME_ARACI      INTEGER,
  TAHSILAT_TURU    INTEGER,
  TAKSIT_ID        INTEGER,
  ODEME_TARIHI     DATE,
  ODENDI           SMALLINT,
  VGUN             SMALLINT,
  VAY              SMALLINT,
  VYIL             SMALLINT,
  CONSTRAINT PK_TBL_TAHSILAT PRIMARY KEY (ID),
  CONSTRAINT CK_TBL_TAHSILAT_ODENDI CHECK (ODENDI IS NULL OR ODENDI IN (0, 1))
);

/*
  Indexes for ledgers of hundreds of thousands of records: the lists and
  reports filter on a date range, the group delete on TAKSIT_ID, the yearly
  reports on the year (and order by month), and each lookup editor looks for
  a record using an entry before it deletes the entry.
*/
CREATE INDEX IX_TBL_HARCAMA_TARIH            ON TBL_HARCAMA (TARIH);
CREATE INDEX IX_TBL_HARCAMA_ODEME_TARIHI     ON TBL_HARCAMA (ODEME_TARIHI);
CREATE INDEX IX_TBL_HARCAMA_TAKSIT_ID        ON TBL_HARCAMA (TAKSIT_ID);
CREATE INDEX IX_TBL_HARCAMA_VYIL_VAY         ON TBL_HARCAMA (VYIL, VAY);
CREATE INDEX IX_TBL_HARCAMA_HARCAMA_BIRIMI   ON TBL_HARCAMA (HARCAMA_BIRIMI);
CREATE INDEX IX_TBL_HARCAMA_HARCAMA_TURU     ON TBL_HARCAMA (HARCAMA_TURU);
CREATE INDEX IX_TBL_HARCAMA_HARCAMA_ALT_TURU ON TBL_HARCAMA (HARCAMA_ALT_TURU);
CREATE INDEX IX_TBL_HARCAMA_ODEME_ARACI      ON TBL_HARCAMA (ODEME_ARACI);

CREATE INDEX IX_TBL_TAHSILAT_TARIH           ON TBL_TAHSILAT (TARIH);
CREATE INDEX IX_TBL_TAHSILAT_ODEME_TARIHI    ON TBL_TAHSILAT (ODEME_TARIHI);
CREATE INDEX IX_TBL_TAHSILAT_TAKSIT_ID       ON TBL_TAHSILAT (TAKSIT_ID);
CREATE INDEX IX_TBL_TAHSILAT_VYIL_VAY        ON TBL_TAHSILAT (VYIL, VAY);
CREATE INDEX IX_TBL_TAHSILAT_TAHSILAT_BIRIMI ON TBL_TAHSILAT (TAHSILAT_BIRIMI);
CREATE INDEX IX_TBL_TAHSILAT_TAHSILAT_TURU   ON TBL_TAHSILAT (TAHSILAT_TURU);
CREATE INDEX IX_TBL_TAHSILAT_ODEME_ARACI     ON TBL_TAHSILAT (ODEME_ARACI);

/* ---------------------------------------------------------------- */
/* Ledger settings                                                   */
/* ---------------------------------------------------------------- */

/*
  Only the two decimal-place columns are read today. The rest are free
  slots: S for text, B for flags.
*/
CREATE SEQUENCE GEN_TANIMLAR_ID;

CREATE TABLE TANIMLAR (
  ID              INTEGER NOT NULL,
  PARA_ONDALIK    INTEGER,
  MIKTAR_ONDALIK  INTEGER,
  SALAN1          VARCHAR(250),
  SALAN2          VARCHAR(250),
  SALAN3          VARCHAR(250),
  SALAN4          VARCHAR(250),
  SALAN5          VARCHAR(250),
  SALAN6          VARCHAR(250),
  SALAN7          VARCHAR(250),
  BALAN1          BOOLEAN,
  BALAN2          BOOLEAN,
  BALAN3          BOOLEAN,
  MESAJ           VARCHAR(1000),
  FIRMA           VARCHAR(250),
  PARA_BIRIMI     VARCHAR(10),
  CONSTRAINT PK_TANIMLAR PRIMARY KEY (ID)
);

/* ---------------------------------------------------------------- */
/* Schema version                                                    */
/* ---------------------------------------------------------------- */

/*
  The version of this schema, in one row. The program brings a ledger of an
  older version up to date when it opens it (LedgerSchema in src/data) and
  refuses one newer than itself. Ledgers made before the version was kept
  have neither this table nor its row: they are version 1.

  A row rather than a generator: the row changes only by a committed update
  in the transaction that changes the schema, so a failed upgrade leaves the
  old number with the old schema, and nothing else moves it (a generator
  moves with any GEN_ID or NEXT VALUE, outside every transaction).

  Raise the number here together with LedgerSchema::CurrentVersion and add
  the upgrade script of the new version.
*/
CREATE TABLE SEMA_SURUMU (
  ID              SMALLINT NOT NULL,
  SURUM           INTEGER NOT NULL,
  CONSTRAINT PK_SEMA_SURUMU PRIMARY KEY (ID),
  CONSTRAINT CK_SEMA_SURUMU_TEK_SATIR CHECK (ID = 1)
);

INSERT INTO SEMA_SURUMU (ID, SURUM) VALUES (1, 4);

/* ---------------------------------------------------------------- */
/* What a backup holds                                               */
/* ---------------------------------------------------------------- */

/*
  Written by the program just before it backs the ledger up, so that the
  backup carries it: the company, the moment, and one row per table with
  its number of records. A restore compares these numbers with the records
  that arrived, which tells a backup that was cut off or damaged from a
  whole one. The program compares them with the numbers the backup service
  reports having written, so the record never claims what the backup does
  not hold; it is emptied again once the backup has been made (and in a
  restored ledger once it has been checked), so a copy of the ledger made
  by any other tool carries no stale numbers. Empty in every other moment;
  a backup without rows is checked by the restore service's report alone.
*/
CREATE TABLE YEDEK_BILGISI (
  TABLO_ADI       VARCHAR(63) NOT NULL,
  KAYIT_SAYISI    BIGINT NOT NULL,
  FIRMA_KODU      VARCHAR(30),
  YEDEK_ZAMANI    TIMESTAMP,
  CONSTRAINT PK_YEDEK_BILGISI PRIMARY KEY (TABLO_ADI)
);

/* ---------------------------------------------------------------- */
/* Recurring entries                                                 */
/* ---------------------------------------------------------------- */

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

/* ---------------------------------------------------------------- */
/* Day, month and year of the record date                            */
/* ---------------------------------------------------------------- */

SET TERM ^ ;

/*
  The program never computes VGUN, VAY, VYIL itself: it only sends back what
  it read, which after a date change is stale. So they are recomputed from
  TARIH on every write, and are null while TARIH is null.
*/
CREATE TRIGGER TBL_HARCAMA_BIU FOR TBL_HARCAMA
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.VGUN = EXTRACT(DAY FROM NEW.TARIH);
  NEW.VAY = EXTRACT(MONTH FROM NEW.TARIH);
  NEW.VYIL = EXTRACT(YEAR FROM NEW.TARIH);
END^

CREATE TRIGGER TBL_TAHSILAT_BIU FOR TBL_TAHSILAT
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.VGUN = EXTRACT(DAY FROM NEW.TARIH);
  NEW.VAY = EXTRACT(MONTH FROM NEW.TARIH);
  NEW.VYIL = EXTRACT(YEAR FROM NEW.TARIH);
END^

SET TERM ; ^

/* ---------------------------------------------------------------- */
/* Yearly summary                                                    */
/* ---------------------------------------------------------------- */

/*
  SP_AYLIK(YIL, PARA_BIRIMI, ODENDI): the yearly summary, one line per
  heading, item and total, in four sections:
    ---HARCAMALAR---                  expenses by expense type
    ---HARCAMA TOPLAM---
    ---TAHSİLATLAR---                 collections by collection type
    ---TAHSİLAT TOPLAM---
    ---HARCAMA ÖDEME ARACI---         expenses by payment instrument
    ---HARCAMA ÖDEME ARACI TOPLAM---
    ---TAHSİLAT ÖDEME ARACI---        collections by payment instrument
    ---TAHSİLAT ÖDEME ARACI TOPLAM---
  The report window colours exactly these texts, so they must not change.

  Rules:
  - A record counts in the month VAY and the year VYIL of its TARIH. A
    record without TARIH belongs to no month and is left out.
  - A null input sets no condition. With YIL null the months of every year
    add up in the same month column.
  - ODENDI 0 also matches records whose ODENDI is null: null means not paid.
  - Item lines are grouped by name, not by key: two entries of the same
    name make one line, as in the period reports that group by the name.
    Records whose key is null, points to no entry, or to an entry without a
    name, make one last line "(Türü Belirtilmemiş)" (by type) or
    "(Ödeme Aracı Belirtilmemiş)" (by instrument).
  - Item lines come in name order (Unicode collation, so Ç sorts after C
    and not after Z), the unnamed line last. Only names with records under
    the filters appear. A month without amounts shows 0, never null.
  - Heading lines carry null amounts. Total lines carry the sums of their
    section, 0 in every column when the section has no lines.
  - TOPLAM is the sum of AY1 to AY12 of its line.

  Speed: each section reads its table once and sums the records by key and
  month, so only those few sums meet the lookup names and are spread over
  the month columns (one SUM per record rather than thirteen). The year is
  tested as a range so that the (VYIL, VAY) index serves it. The key is
  grouped as "key + 0": grouped plainly, the optimizer walks the index of
  the key column and fetches the records in random page order, several
  times slower than sorting the filtered rows.
*/

SET TERM ^ ;

CREATE PROCEDURE SP_AYLIK (
  YIL          INTEGER,
  PARA_BIRIMI  VARCHAR(10),
  ODENDI       SMALLINT)
RETURNS (
  ACIKLAMA     VARCHAR(120),
  AY1          NUMERIC(18,2),
  AY2          NUMERIC(18,2),
  AY3          NUMERIC(18,2),
  AY4          NUMERIC(18,2),
  AY5          NUMERIC(18,2),
  AY6          NUMERIC(18,2),
  AY7          NUMERIC(18,2),
  AY8          NUMERIC(18,2),
  AY9          NUMERIC(18,2),
  AY10         NUMERIC(18,2),
  AY11         NUMERIC(18,2),
  AY12         NUMERIC(18,2),
  TOPLAM       NUMERIC(18,2))
AS
  DECLARE VARIABLE BOLUM SMALLINT;
  DECLARE VARIABLE T1 NUMERIC(18,2);
  DECLARE VARIABLE T2 NUMERIC(18,2);
  DECLARE VARIABLE T3 NUMERIC(18,2);
  DECLARE VARIABLE T4 NUMERIC(18,2);
  DECLARE VARIABLE T5 NUMERIC(18,2);
  DECLARE VARIABLE T6 NUMERIC(18,2);
  DECLARE VARIABLE T7 NUMERIC(18,2);
  DECLARE VARIABLE T8 NUMERIC(18,2);
  DECLARE VARIABLE T9 NUMERIC(18,2);
  DECLARE VARIABLE T10 NUMERIC(18,2);
  DECLARE VARIABLE T11 NUMERIC(18,2);
  DECLARE VARIABLE T12 NUMERIC(18,2);
  DECLARE VARIABLE TT NUMERIC(18,2);

  /*
    The item lines of one section (1 expense types, 2 collection types,
    3 expense instruments, 4 collection instruments), already filtered,
    grouped and ordered. YIL_ILK..YIL_SON is the year range.
  */
  DECLARE PROCEDURE BOLUM_SATIRLARI (
    BOLUM        SMALLINT,
    YIL_ILK      INTEGER,
    YIL_SON      INTEGER,
    PARA_BIRIMI  VARCHAR(10),
    ODENDI       SMALLINT)
  RETURNS (
    ACIKLAMA     VARCHAR(120),
    AY1          NUMERIC(18,2),
    AY2          NUMERIC(18,2),
    AY3          NUMERIC(18,2),
    AY4          NUMERIC(18,2),
    AY5          NUMERIC(18,2),
    AY6          NUMERIC(18,2),
    AY7          NUMERIC(18,2),
    AY8          NUMERIC(18,2),
    AY9          NUMERIC(18,2),
    AY10         NUMERIC(18,2),
    AY11         NUMERIC(18,2),
    AY12         NUMERIC(18,2),
    TOPLAM       NUMERIC(18,2))
  AS
  BEGIN
    IF (BOLUM = 1) THEN
      FOR SELECT COALESCE(L.HARCAMA_TURU, '(Türü Belirtilmemiş)'),
                 COALESCE(SUM(IIF(G.AY = 1, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 2, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 3, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 4, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 5, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 6, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 7, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 8, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 9, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 10, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 11, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 12, G.TUTAR, 0)), 0),
                 COALESCE(SUM(G.TUTAR), 0)
          FROM (SELECT R.HARCAMA_TURU + 0 AS ANAHTAR, R.VAY AS AY,
                       SUM(R.HARCAMA) AS TUTAR
                  FROM TBL_HARCAMA R
                 WHERE R.VYIL BETWEEN :YIL_ILK AND :YIL_SON
                   AND (:PARA_BIRIMI IS NULL OR R.PARA_BIRIMI = :PARA_BIRIMI)
                   AND (:ODENDI IS NULL OR COALESCE(R.ODENDI, 0) = :ODENDI)
                 GROUP BY 1, 2) G
          LEFT JOIN TBL_HARCAMA_TURU L ON L.ID = G.ANAHTAR
         GROUP BY L.HARCAMA_TURU
         ORDER BY IIF(L.HARCAMA_TURU IS NULL, 1, 0), L.HARCAMA_TURU COLLATE UNICODE
          INTO :ACIKLAMA, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8,
               :AY9, :AY10, :AY11, :AY12, :TOPLAM
      DO
        SUSPEND;
    ELSE IF (BOLUM = 2) THEN
      FOR SELECT COALESCE(L.TAHSILAT_TURU, '(Türü Belirtilmemiş)'),
                 COALESCE(SUM(IIF(G.AY = 1, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 2, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 3, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 4, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 5, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 6, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 7, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 8, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 9, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 10, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 11, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 12, G.TUTAR, 0)), 0),
                 COALESCE(SUM(G.TUTAR), 0)
          FROM (SELECT R.TAHSILAT_TURU + 0 AS ANAHTAR, R.VAY AS AY,
                       SUM(R.TAHSILAT) AS TUTAR
                  FROM TBL_TAHSILAT R
                 WHERE R.VYIL BETWEEN :YIL_ILK AND :YIL_SON
                   AND (:PARA_BIRIMI IS NULL OR R.PARA_BIRIMI = :PARA_BIRIMI)
                   AND (:ODENDI IS NULL OR COALESCE(R.ODENDI, 0) = :ODENDI)
                 GROUP BY 1, 2) G
          LEFT JOIN TBL_TAHSILAT_TURU L ON L.ID = G.ANAHTAR
         GROUP BY L.TAHSILAT_TURU
         ORDER BY IIF(L.TAHSILAT_TURU IS NULL, 1, 0), L.TAHSILAT_TURU COLLATE UNICODE
          INTO :ACIKLAMA, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8,
               :AY9, :AY10, :AY11, :AY12, :TOPLAM
      DO
        SUSPEND;
    ELSE IF (BOLUM = 3) THEN
      FOR SELECT COALESCE(L.ODEME_ARACI, '(Ödeme Aracı Belirtilmemiş)'),
                 COALESCE(SUM(IIF(G.AY = 1, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 2, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 3, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 4, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 5, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 6, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 7, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 8, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 9, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 10, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 11, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 12, G.TUTAR, 0)), 0),
                 COALESCE(SUM(G.TUTAR), 0)
          FROM (SELECT R.ODEME_ARACI + 0 AS ANAHTAR, R.VAY AS AY,
                       SUM(R.HARCAMA) AS TUTAR
                  FROM TBL_HARCAMA R
                 WHERE R.VYIL BETWEEN :YIL_ILK AND :YIL_SON
                   AND (:PARA_BIRIMI IS NULL OR R.PARA_BIRIMI = :PARA_BIRIMI)
                   AND (:ODENDI IS NULL OR COALESCE(R.ODENDI, 0) = :ODENDI)
                 GROUP BY 1, 2) G
          LEFT JOIN TBL_ODEME_ARACI L ON L.ID = G.ANAHTAR
         GROUP BY L.ODEME_ARACI
         ORDER BY IIF(L.ODEME_ARACI IS NULL, 1, 0), L.ODEME_ARACI COLLATE UNICODE
          INTO :ACIKLAMA, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8,
               :AY9, :AY10, :AY11, :AY12, :TOPLAM
      DO
        SUSPEND;
    ELSE
      FOR SELECT COALESCE(L.ODEME_ARACI, '(Ödeme Aracı Belirtilmemiş)'),
                 COALESCE(SUM(IIF(G.AY = 1, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 2, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 3, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 4, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 5, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 6, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 7, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 8, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 9, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 10, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 11, G.TUTAR, 0)), 0),
                 COALESCE(SUM(IIF(G.AY = 12, G.TUTAR, 0)), 0),
                 COALESCE(SUM(G.TUTAR), 0)
          FROM (SELECT R.ODEME_ARACI + 0 AS ANAHTAR, R.VAY AS AY,
                       SUM(R.TAHSILAT) AS TUTAR
                  FROM TBL_TAHSILAT R
                 WHERE R.VYIL BETWEEN :YIL_ILK AND :YIL_SON
                   AND (:PARA_BIRIMI IS NULL OR R.PARA_BIRIMI = :PARA_BIRIMI)
                   AND (:ODENDI IS NULL OR COALESCE(R.ODENDI, 0) = :ODENDI)
                 GROUP BY 1, 2) G
          LEFT JOIN TBL_ODEME_ARACI L ON L.ID = G.ANAHTAR
         GROUP BY L.ODEME_ARACI
         ORDER BY IIF(L.ODEME_ARACI IS NULL, 1, 0), L.ODEME_ARACI COLLATE UNICODE
          INTO :ACIKLAMA, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8,
               :AY9, :AY10, :AY11, :AY12, :TOPLAM
      DO
        SUSPEND;
  END

BEGIN
  BOLUM = 1;
  WHILE (BOLUM <= 4) DO
  BEGIN
    ACIKLAMA = DECODE(BOLUM,
      1, '---HARCAMALAR---',
      2, '---TAHSİLATLAR---',
      3, '---HARCAMA ÖDEME ARACI---',
      4, '---TAHSİLAT ÖDEME ARACI---');
    AY1 = NULL; AY2 = NULL; AY3 = NULL; AY4 = NULL; AY5 = NULL; AY6 = NULL;
    AY7 = NULL; AY8 = NULL; AY9 = NULL; AY10 = NULL; AY11 = NULL; AY12 = NULL;
    TOPLAM = NULL;
    SUSPEND;

    T1 = 0; T2 = 0; T3 = 0; T4 = 0; T5 = 0; T6 = 0;
    T7 = 0; T8 = 0; T9 = 0; T10 = 0; T11 = 0; T12 = 0;
    TT = 0;
    -- a null YIL spans every year a DATE can hold
    FOR SELECT ACIKLAMA, AY1, AY2, AY3, AY4, AY5, AY6, AY7, AY8, AY9, AY10,
               AY11, AY12, TOPLAM
          FROM BOLUM_SATIRLARI(:BOLUM, COALESCE(:YIL, 1), COALESCE(:YIL, 9999),
                               :PARA_BIRIMI, :ODENDI)
          INTO :ACIKLAMA, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8,
               :AY9, :AY10, :AY11, :AY12, :TOPLAM
    DO
    BEGIN
      T1 = T1 + AY1; T2 = T2 + AY2; T3 = T3 + AY3; T4 = T4 + AY4;
      T5 = T5 + AY5; T6 = T6 + AY6; T7 = T7 + AY7; T8 = T8 + AY8;
      T9 = T9 + AY9; T10 = T10 + AY10; T11 = T11 + AY11; T12 = T12 + AY12;
      TT = TT + TOPLAM;
      SUSPEND;
    END

    ACIKLAMA = DECODE(BOLUM,
      1, '---HARCAMA TOPLAM---',
      2, '---TAHSİLAT TOPLAM---',
      3, '---HARCAMA ÖDEME ARACI TOPLAM---',
      4, '---TAHSİLAT ÖDEME ARACI TOPLAM---');
    AY1 = T1; AY2 = T2; AY3 = T3; AY4 = T4; AY5 = T5; AY6 = T6;
    AY7 = T7; AY8 = T8; AY9 = T9; AY10 = T10; AY11 = T11; AY12 = T12;
    TOPLAM = TT;
    SUSPEND;

    BOLUM = BOLUM + 1;
  END
END^

SET TERM ; ^

/* ---------------------------------------------------------------- */
/* Expense and collection statement                                  */
/* ---------------------------------------------------------------- */

/*
  SP_HARCAMA_TAHSILAT(ILK_TARIH, SON_TARIH, TARIH_SECIM): every expense
  (HARCAMA_TAHSILAT 1) and every collection (2) as one line, with the lookup
  names joined in (null where the key has no entry). The caller filters and
  orders the result.

  - The inputs are optional: "select * from SP_HARCAMA_TAHSILAT" gives every
    record of the ledger. Given ILK_TARIH or SON_TARIH, it gives the records
    of that period only, both ends included (a bound left null leaves that
    side open), by the payment date ODEME_TARIHI when TARIH_SECIM is 2 and by
    the transaction date TARIH otherwise. A record without that date is in
    no period.
  - The amount of the other kind is 0, not null, so the statement window
    colours only the amount the line really has.
  - A record saved without an amount shows 0: it counts as 0 in every sum.
  - ODENDI null comes out as 0, so that "ODENDI = 0" finds every unpaid
    record.
  - BIRIM and TURU are the unit and the type of either kind. Only expenses
    have a subtype.

  Speed: a condition the caller puts on the result is tested only after the
  procedure has read and joined every record of both tables. The period is
  therefore applied here, in a select of its own for each date column, so
  that a month of a large ledger is read through IX_..._TARIH or
  IX_..._ODEME_TARIHI (one statement with the column chosen by an expression
  or an OR could use neither index). The branches differ only in their
  WHERE line.
*/

SET TERM ^ ;

CREATE PROCEDURE SP_HARCAMA_TAHSILAT (
  ILK_TARIH        DATE = NULL,
  SON_TARIH        DATE = NULL,
  TARIH_SECIM      SMALLINT = 1)
RETURNS (
  HARCAMA_TAHSILAT SMALLINT,
  TARIH            DATE,
  HARCAMA          NUMERIC(18,2),
  TAHSILAT         NUMERIC(18,2),
  PARA_BIRIMI      VARCHAR(10),
  ACIKLAMA         VARCHAR(500),
  BIRIM            VARCHAR(100),
  TURU             VARCHAR(100),
  ALT_TURU         VARCHAR(100),
  ODEME_ARACI      VARCHAR(100),
  ODEME_TARIHI     DATE,
  ODENDI           SMALLINT)
AS
  DECLARE VARIABLE DONEM SMALLINT;
  DECLARE VARIABLE ILK DATE;
  DECLARE VARIABLE SON DATE;
BEGIN
  -- 0 every record, 1 a period of TARIH, 2 a period of ODEME_TARIHI
  DONEM = 0;
  IF (ILK_TARIH IS NOT NULL OR SON_TARIH IS NOT NULL) THEN
    DONEM = IIF(TARIH_SECIM = 2, 2, 1);
  -- an open side spans every date a DATE can hold
  ILK = COALESCE(ILK_TARIH, DATE '0001-01-01');
  SON = COALESCE(SON_TARIH, DATE '9999-12-31');

  IF (DONEM = 0) THEN
    FOR SELECT 1, H.TARIH, COALESCE(H.HARCAMA, 0), 0, H.PARA_BIRIMI,
               H.ACIKLAMA, B.HARCAMA_BIRIMI, T.HARCAMA_TURU,
               A.HARCAMA_ALT_TURU, O.ODEME_ARACI, H.ODEME_TARIHI,
               COALESCE(H.ODENDI, 0)
          FROM TBL_HARCAMA H
          LEFT JOIN TBL_HARCAMA_BIRIMI B ON B.ID = H.HARCAMA_BIRIMI
          LEFT JOIN TBL_HARCAMA_TURU T ON T.ID = H.HARCAMA_TURU
          LEFT JOIN TBL_HARCAMA_ALT_TURU A ON A.ID = H.HARCAMA_ALT_TURU
          LEFT JOIN TBL_ODEME_ARACI O ON O.ID = H.ODEME_ARACI
          INTO :HARCAMA_TAHSILAT, :TARIH, :HARCAMA, :TAHSILAT, :PARA_BIRIMI,
               :ACIKLAMA, :BIRIM, :TURU, :ALT_TURU, :ODEME_ARACI,
               :ODEME_TARIHI, :ODENDI
    DO
      SUSPEND;
  ELSE IF (DONEM = 1) THEN
    FOR SELECT 1, H.TARIH, COALESCE(H.HARCAMA, 0), 0, H.PARA_BIRIMI,
               H.ACIKLAMA, B.HARCAMA_BIRIMI, T.HARCAMA_TURU,
               A.HARCAMA_ALT_TURU, O.ODEME_ARACI, H.ODEME_TARIHI,
               COALESCE(H.ODENDI, 0)
          FROM TBL_HARCAMA H
          LEFT JOIN TBL_HARCAMA_BIRIMI B ON B.ID = H.HARCAMA_BIRIMI
          LEFT JOIN TBL_HARCAMA_TURU T ON T.ID = H.HARCAMA_TURU
          LEFT JOIN TBL_HARCAMA_ALT_TURU A ON A.ID = H.HARCAMA_ALT_TURU
          LEFT JOIN TBL_ODEME_ARACI O ON O.ID = H.ODEME_ARACI
         WHERE H.TARIH BETWEEN :ILK AND :SON
          INTO :HARCAMA_TAHSILAT, :TARIH, :HARCAMA, :TAHSILAT, :PARA_BIRIMI,
               :ACIKLAMA, :BIRIM, :TURU, :ALT_TURU, :ODEME_ARACI,
               :ODEME_TARIHI, :ODENDI
    DO
      SUSPEND;
  ELSE
    FOR SELECT 1, H.TARIH, COALESCE(H.HARCAMA, 0), 0, H.PARA_BIRIMI,
               H.ACIKLAMA, B.HARCAMA_BIRIMI, T.HARCAMA_TURU,
               A.HARCAMA_ALT_TURU, O.ODEME_ARACI, H.ODEME_TARIHI,
               COALESCE(H.ODENDI, 0)
          FROM TBL_HARCAMA H
          LEFT JOIN TBL_HARCAMA_BIRIMI B ON B.ID = H.HARCAMA_BIRIMI
          LEFT JOIN TBL_HARCAMA_TURU T ON T.ID = H.HARCAMA_TURU
          LEFT JOIN TBL_HARCAMA_ALT_TURU A ON A.ID = H.HARCAMA_ALT_TURU
          LEFT JOIN TBL_ODEME_ARACI O ON O.ID = H.ODEME_ARACI
         WHERE H.ODEME_TARIHI BETWEEN :ILK AND :SON
          INTO :HARCAMA_TAHSILAT, :TARIH, :HARCAMA, :TAHSILAT, :PARA_BIRIMI,
               :ACIKLAMA, :BIRIM, :TURU, :ALT_TURU, :ODEME_ARACI,
               :ODEME_TARIHI, :ODENDI
    DO
      SUSPEND;

  IF (DONEM = 0) THEN
    FOR SELECT 2, C.TARIH, 0, COALESCE(C.TAHSILAT, 0), C.PARA_BIRIMI,
               C.ACIKLAMA, B.TAHSILAT_BIRIMI, T.TAHSILAT_TURU,
               NULL, O.ODEME_ARACI, C.ODEME_TARIHI,
               COALESCE(C.ODENDI, 0)
          FROM TBL_TAHSILAT C
          LEFT JOIN TBL_TAHSILAT_BIRIMI B ON B.ID = C.TAHSILAT_BIRIMI
          LEFT JOIN TBL_TAHSILAT_TURU T ON T.ID = C.TAHSILAT_TURU
          LEFT JOIN TBL_ODEME_ARACI O ON O.ID = C.ODEME_ARACI
          INTO :HARCAMA_TAHSILAT, :TARIH, :HARCAMA, :TAHSILAT, :PARA_BIRIMI,
               :ACIKLAMA, :BIRIM, :TURU, :ALT_TURU, :ODEME_ARACI,
               :ODEME_TARIHI, :ODENDI
    DO
      SUSPEND;
  ELSE IF (DONEM = 1) THEN
    FOR SELECT 2, C.TARIH, 0, COALESCE(C.TAHSILAT, 0), C.PARA_BIRIMI,
               C.ACIKLAMA, B.TAHSILAT_BIRIMI, T.TAHSILAT_TURU,
               NULL, O.ODEME_ARACI, C.ODEME_TARIHI,
               COALESCE(C.ODENDI, 0)
          FROM TBL_TAHSILAT C
          LEFT JOIN TBL_TAHSILAT_BIRIMI B ON B.ID = C.TAHSILAT_BIRIMI
          LEFT JOIN TBL_TAHSILAT_TURU T ON T.ID = C.TAHSILAT_TURU
          LEFT JOIN TBL_ODEME_ARACI O ON O.ID = C.ODEME_ARACI
         WHERE C.TARIH BETWEEN :ILK AND :SON
          INTO :HARCAMA_TAHSILAT, :TARIH, :HARCAMA, :TAHSILAT, :PARA_BIRIMI,
               :ACIKLAMA, :BIRIM, :TURU, :ALT_TURU, :ODEME_ARACI,
               :ODEME_TARIHI, :ODENDI
    DO
      SUSPEND;
  ELSE
    FOR SELECT 2, C.TARIH, 0, COALESCE(C.TAHSILAT, 0), C.PARA_BIRIMI,
               C.ACIKLAMA, B.TAHSILAT_BIRIMI, T.TAHSILAT_TURU,
               NULL, O.ODEME_ARACI, C.ODEME_TARIHI,
               COALESCE(C.ODENDI, 0)
          FROM TBL_TAHSILAT C
          LEFT JOIN TBL_TAHSILAT_BIRIMI B ON B.ID = C.TAHSILAT_BIRIMI
          LEFT JOIN TBL_TAHSILAT_TURU T ON T.ID = C.TAHSILAT_TURU
          LEFT JOIN TBL_ODEME_ARACI O ON O.ID = C.ODEME_ARACI
         WHERE C.ODEME_TARIHI BETWEEN :ILK AND :SON
          INTO :HARCAMA_TAHSILAT, :TARIH, :HARCAMA, :TAHSILAT, :PARA_BIRIMI,
               :ACIKLAMA, :BIRIM, :TURU, :ALT_TURU, :ODEME_ARACI,
               :ODEME_TARIHI, :ODENDI
    DO
      SUSPEND;
END^

SET TERM ; ^
