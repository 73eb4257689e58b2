/*
  Catalogue schema version 2, from version 1 (catalogues made before the
  version was kept, older installations' among them).

  Firebird uses a changed column or a new table only after the change is
  committed, so CatalogueSchema runs these statements one by one, committing
  each, and only then, in one transaction, hashes the clear passwords and
  records the new version. Each statement may therefore run again on a
  catalogue that an earlier, interrupted upgrade left half-way, and does
  nothing where the catalogue already has what it makes. The objects' texts
  are the ones of catalogue.sql.

  The unique index of user names and the table YEDEK_KAYDI are made by the
  program itself: the index only where the names allow it.
*/

SET TERM ^ ;

/*
  The password column holds an argon2id hash (97 characters as libsodium
  writes it today, at most 128): a narrower one is widened to the 255 of
  catalogue.sql, keeping its kind (CHAR stays CHAR) and character set.
*/
EXECUTE BLOCK AS
  DECLARE TUR SMALLINT;
  DECLARE UZUNLUK INTEGER;
  DECLARE KARAKTER_KUMESI VARCHAR(63);
BEGIN
  SELECT F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), TRIM(C.RDB$CHARACTER_SET_NAME)
    FROM RDB$RELATION_FIELDS RF
    JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
    LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID
   WHERE RF.RDB$RELATION_NAME = 'KULLANICI' AND RF.RDB$FIELD_NAME = 'SIFRE'
    INTO :TUR, :UZUNLUK, :KARAKTER_KUMESI;
  IF (TUR IN (14, 37) AND UZUNLUK < 128) THEN
    EXECUTE STATEMENT 'ALTER TABLE KULLANICI ALTER SIFRE TYPE '
                      || IIF(TUR = 14, 'CHAR', 'VARCHAR') || '(255)'
                      || COALESCE(' CHARACTER SET ' || KARAKTER_KUMESI, '');
END^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YONETICI_KILIDI')) THEN
    EXECUTE STATEMENT 'CREATE TABLE YONETICI_KILIDI (
  ID              SMALLINT NOT NULL,
  DEGISIM         BIGINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_YONETICI_KILIDI PRIMARY KEY (ID),
  CONSTRAINT CK_YONETICI_KILIDI_TEK_SATIR CHECK (ID = 1)
)';
END^

SET TERM ; ^

UPDATE OR INSERT INTO YONETICI_KILIDI (ID) VALUES (1) MATCHING (ID);

CREATE OR ALTER EXCEPTION E_YONETICI_KALMALI 'En az bir yönetici kalmalıdır.';

SET TERM ^ ;

CREATE OR ALTER TRIGGER TR_KULLANICI_YONETICI FOR KULLANICI
ACTIVE AFTER UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (UPPER(TRIM(OLD.YONETICI)) IN ('TRUE', '1', 'T')
      AND (DELETING OR COALESCE(UPPER(TRIM(NEW.YONETICI)), '') NOT IN ('TRUE', '1', 'T'))) THEN
  BEGIN
    UPDATE YONETICI_KILIDI SET DEGISIM = DEGISIM + 1 WHERE ID = 1;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO YONETICI_KILIDI (ID, DEGISIM) VALUES (1, 1);
    IF (NOT EXISTS (SELECT 1 FROM KULLANICI WHERE UPPER(TRIM(YONETICI)) IN ('TRUE', '1', 'T'))) THEN
      EXCEPTION E_YONETICI_KALMALI;
  END
END^

SET TERM ; ^
