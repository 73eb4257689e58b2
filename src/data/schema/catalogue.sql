/*
  Catalogue database FIRMA.FDB: the companies and the user accounts.

  The file itself is created beforehand through the Firebird API (dialect 3,
  default character set UTF8), so VARCHAR lengths below count characters,
  not bytes. Text columns are VARCHAR rather than CHAR so that nothing has to
  trim padding on the way back to the screen.

  No text column is NOT NULL: the company and user windows post an empty row
  (only ID filled) the moment a record is started and fill it in through later
  updates, so the database must accept a row that is still blank. The one
  unique index (user names) lets any number of blank rows through, as nulls
  never clash in it.

  Catalogues made before the catalogue kept its version, older installations'
  among them, are brought up to this schema when they are opened
  (CatalogueSchema, catalogue_upgrade_<version>.sql); the schema tests check
  that an upgraded catalogue and a new one hold the same.
*/

/*
  One generator for both tables, so a company key and a user key never
  repeat across the catalogue.
*/
CREATE SEQUENCE GEN_FIRMA_TANIM_ID;

CREATE TABLE FIRMA_TANIM (
  ID              INTEGER NOT NULL,
  -- short code typed at login to pick the company
  FIRMA_KODU      VARCHAR(30),
  -- full trade names ("... Sanayi ve Ticaret Anonim Şirketi") easily pass 100
  UNVANI          VARCHAR(250),
  ADRES_1         VARCHAR(250),
  ADRES_2         VARCHAR(250),
  -- five digits at home, room for a foreign postcode
  POSTA_KODU      VARCHAR(10),
  ILCE            VARCHAR(50),
  IL              VARCHAR(50),
  -- numbers are kept as typed: country code, blanks, an extension
  TELEFON_1       VARCHAR(30),
  TELEFON_2       VARCHAR(30),
  FAKS            VARCHAR(30),
  GSM             VARCHAR(30),
  VERGI_DAIRESI   VARCHAR(100),
  -- ten digit tax number or eleven digit identity number, as text so a
  -- leading zero survives
  VERGI_NO        VARCHAR(20),
  WEB_ADRESI      VARCHAR(250),
  -- 254 is the longest deliverable e-mail address
  EMAIL_ADRESI    VARCHAR(254),
  OZEL_ALAN_1     VARCHAR(250),
  OZEL_ALAN_2     VARCHAR(250),
  OZEL_ALAN_3     VARCHAR(250),
  OZEL_ALAN_4     VARCHAR(250),
  -- base name of the ledger file, without folder and extension
  DATA_YOL        VARCHAR(250),
  NOTLAR          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

CREATE TABLE KULLANICI (
  ID              INTEGER NOT NULL,
  -- compared case-sensitively at login
  KULLANICI_ADI   VARCHAR(50),
  -- an argon2id encoded hash (at most 128 characters as libsodium writes it),
  -- never the password itself
  SIFRE           VARCHAR(255),
  /*
    The rights are read as the text "True"/"False", which BOOLEAN gives.
    The program offers no way to grant a right, so a new user gets what
    these defaults say: a user made in the user window can add, delete and
    change records at once. Administrator is off until someone sets it in
    the database.
  */
  EKLE            BOOLEAN DEFAULT TRUE,
  SIL             BOOLEAN DEFAULT TRUE,
  DEGISTIR        BOOLEAN DEFAULT TRUE,
  INCELE          BOOLEAN DEFAULT TRUE,
  YONETICI        BOOLEAN DEFAULT FALSE,
  CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);

/*
  No two users share a name in any letter case, folded the Turkish way: I is
  the capital of ı and İ that of i, so "ALİ", "Ali" and "ali" are one name,
  "ALI" and "alı" another. The user window refuses such a name with a message
  of its own before it saves; the index keeps it out whatever writes the table.
*/
CREATE UNIQUE INDEX UQ_KULLANICI_ADI ON KULLANICI COMPUTED BY (LOWER(REPLACE(KULLANICI_ADI, 'I', 'ı')));

/* ---------------------------------------------------------------- */
/* Administrators                                                    */
/* ---------------------------------------------------------------- */

/*
  Two rules of the database itself, whatever program or tool writes
  KULLANICI; the user window says the same before it saves.

  A right is granted when its text is "True", "1" or "T" in any letter case
  (BOOLEAN columns read as TRUE/FALSE, older catalogues' text columns hold
  any of these); the program reads it the same way (UserRights).

  Only an administrator changes a right (TR_KULLANICI_HAKLAR): grants or
  takes one, gives a new user the administrator's right, or deletes an
  administrator. Every workstation may reach the catalogue as one database
  user, so the database learns which of the program's users is at work from
  the connection: right after the login the program says so in the context
  variable NURV_KULLANICI_ID of USER_SESSION (the user's ID). A connection
  that says nothing is a tool's (harcama-setup, the upgrade, an SQL tool):
  it changes rights only when it holds the server's master key (SYSDBA or
  the role RDB$ADMIN), which holds the whole catalogue anyway. A catalogue
  without any administrator (one kept before rights were administered) lets
  a user make only themselves the administrator, and change nothing else
  of anyone's rights, until there is one.

  Once the catalogue has an administrator it always keeps one
  (TR_KULLANICI_YONETICI): no statement may take the right from, or delete,
  the last one, also for two workstations that each take the right from the
  other at the same moment. Each sees the other still an administrator, so
  a count alone would let both through. Every removal of an administrator
  therefore first writes the one row of YONETICI_KILIDI: the second of two
  such transactions finds the row held by the first and fails (at once
  under nowait, after the first's commit under wait), and one that starts
  after the first's commit counts what that commit left.
*/
CREATE TABLE YONETICI_KILIDI (
  ID              SMALLINT NOT NULL,
  DEGISIM         BIGINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_YONETICI_KILIDI PRIMARY KEY (ID),
  CONSTRAINT CK_YONETICI_KILIDI_TEK_SATIR CHECK (ID = 1)
);

INSERT INTO YONETICI_KILIDI (ID, DEGISIM) VALUES (1, 0);

CREATE EXCEPTION E_YONETICI_KALMALI 'En az bir yönetici kalmalıdır.';

CREATE EXCEPTION E_YONETICI_DEGIL 'Kullanıcı haklarını yalnızca bir yönetici değiştirebilir.';

SET TERM ^ ;

CREATE TRIGGER TR_KULLANICI_HAKLAR FOR KULLANICI
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE FUNCTION HAK(DEGER VARCHAR(255)) RETURNS BOOLEAN AS
  BEGIN
    RETURN COALESCE(UPPER(TRIM(DEGER)) IN ('TRUE', '1', 'T'), FALSE);
  END
  DECLARE KIM VARCHAR(255);
  DECLARE YALNIZ_YONETICILIK BOOLEAN = FALSE;
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (NOT HAK(NEW.YONETICI)) THEN
      EXIT;
  END
  ELSE IF (DELETING) THEN
  BEGIN
    IF (NOT HAK(OLD.YONETICI)) THEN
      EXIT;
  END
  ELSE
  BEGIN
    IF (HAK(OLD.EKLE) = HAK(NEW.EKLE) AND HAK(OLD.SIL) = HAK(NEW.SIL)
        AND HAK(OLD.DEGISTIR) = HAK(NEW.DEGISTIR) AND HAK(OLD.INCELE) = HAK(NEW.INCELE)) THEN
    BEGIN
      IF (HAK(OLD.YONETICI) = HAK(NEW.YONETICI)) THEN
        EXIT;
      YALNIZ_YONETICILIK = HAK(NEW.YONETICI);
    END
  END

  KIM = TRIM(RDB$GET_CONTEXT('USER_SESSION', 'NURV_KULLANICI_ID'));
  IF (KIM IS NULL) THEN
  BEGIN
    IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN') THEN
      EXIT;
    EXCEPTION E_YONETICI_DEGIL;
  END
  /* Before the row is written: an administrator taking the right from
     themselves is still one here. */
  IF (EXISTS (SELECT 1 FROM KULLANICI WHERE CAST(ID AS VARCHAR(20)) = :KIM AND HAK(YONETICI))) THEN
    EXIT;
  /* The first administrator. */
  IF (YALNIZ_YONETICILIK AND CAST(NEW.ID AS VARCHAR(20)) = KIM
      AND NOT EXISTS (SELECT 1 FROM KULLANICI WHERE HAK(YONETICI))) THEN
    EXIT;
  EXCEPTION E_YONETICI_DEGIL;
END^

CREATE TRIGGER TR_KULLANICI_YONETICI FOR KULLANICI
ACTIVE AFTER UPDATE OR DELETE POSITION 0
AS
  DECLARE FUNCTION HAK(DEGER VARCHAR(255)) RETURNS BOOLEAN AS
  BEGIN
    RETURN COALESCE(UPPER(TRIM(DEGER)) IN ('TRUE', '1', 'T'), FALSE);
  END
BEGIN
  IF (HAK(OLD.YONETICI) AND (DELETING OR NOT HAK(NEW.YONETICI))) THEN
  BEGIN
    UPDATE YONETICI_KILIDI SET DEGISIM = DEGISIM + 1 WHERE ID = 1;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO YONETICI_KILIDI (ID, DEGISIM) VALUES (1, 1);
    IF (NOT EXISTS (SELECT 1 FROM KULLANICI WHERE HAK(YONETICI))) THEN
      EXCEPTION E_YONETICI_KALMALI;
  END
END^

SET TERM ; ^

/*
  The rules hold whatever the connecting database user is granted: the
  triggers are granted what they use themselves.
*/
GRANT SELECT ON KULLANICI TO TRIGGER TR_KULLANICI_HAKLAR;
GRANT USAGE ON EXCEPTION E_YONETICI_DEGIL TO TRIGGER TR_KULLANICI_HAKLAR;
GRANT SELECT ON KULLANICI TO TRIGGER TR_KULLANICI_YONETICI;
GRANT SELECT, INSERT, UPDATE ON YONETICI_KILIDI TO TRIGGER TR_KULLANICI_YONETICI;
GRANT USAGE ON EXCEPTION E_YONETICI_KALMALI TO TRIGGER TR_KULLANICI_YONETICI;

/* ---------------------------------------------------------------- */
/* Backups on a server                                               */
/* ---------------------------------------------------------------- */

/*
  The backups of a database folder on a Firebird server, which the program
  cannot list there (BackupRegister). The text is the one BackupRegister
  makes in a catalogue that lacks the table.
*/
CREATE TABLE YEDEK_KAYDI (
  FIRMA_KODU      VARCHAR(30) NOT NULL,
  SIRA            INTEGER NOT NULL,
  TARIH           TIMESTAMP NOT NULL,
  TAMAM           SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_YEDEK_KAYDI PRIMARY KEY (FIRMA_KODU, SIRA)
);

/* ---------------------------------------------------------------- */
/* Schema version                                                    */
/* ---------------------------------------------------------------- */

/*
  The version of this schema, in the table's one row. Catalogues without
  the table are version 1. Raise the number here together with
  CatalogueSchema::CurrentVersion and add the upgrade script of the new
  version.
*/
CREATE TABLE KATALOG_SURUMU (
  ID              SMALLINT NOT NULL,
  SURUM           INTEGER NOT NULL,
  CONSTRAINT PK_KATALOG_SURUMU PRIMARY KEY (ID),
  CONSTRAINT CK_KATALOG_SURUMU_TEK_SATIR CHECK (ID = 1)
);

INSERT INTO KATALOG_SURUMU (ID, SURUM) VALUES (1, 2);
