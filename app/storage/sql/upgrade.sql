-- Andmebaasi uuendusskript: one section per database version, oldest first.
-- A section starts at its "-- UPDATE_FOR <from>" marker, ends by raising the
-- version row to the next version, and every statement ends on the first line
-- that contains a semicolon (so no other line may contain one).
-- Sections older than 1.0.28, the version of the template, are not carried:
-- no database of those versions was ever made by this program.

-- UPDATE_FOR 1.0.28
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

-- "not specified" for empty personal values, with column aliases
create temp table uus_avaldis (id bigint NOT NULL PRIMARY KEY, avaldis nvarchar(2000));
insert into uus_avaldis (id, avaldis) values
    (21, 'case when patsient.synniaeg < ''1900-01-02'' then ''not specified'' else strftime(''%d.%m.%Y'', patsient.synniaeg) end as "Birth date"'),
    (22, 'case when patsient.isikukood = '''' then ''not specified'' else patsient.isikukood end as "Personal code"'),
    (24, 'case when patsient.synniaeg < ''1900-01-02'' then ''not specified'' else CAST(CAST(strftime(''%Y'', tulemus.aeg) AS integer) - CAST(strftime(''%Y'', patsient.synniaeg) AS integer) AS text) end as "Age"'),
    (25, 'case when patsiendiomadused.kaal = 0 then ''not specified'' else CAST(patsiendiomadused.kaal AS text) end as "Weight"'),
    (26, 'case when patsiendiomadused.pikkus = 0 then ''not specified'' else CAST(patsiendiomadused.pikkus AS text) end as "Height"'),
    (27, 'case when patsiendiomadused.BMI = 0 then ''not specified'' else CAST(round(patsiendiomadused.BMI,1) AS text) end as "BMI"'),
    (28, 'case when patsiendiomadused.profesioon = '''' then ''not specified'' else patsiendiomadused.profesioon end as "Profession"');
update expordivaljad
    set vali = (select uus_avaldis.avaldis from uus_avaldis join valik on valik.id = uus_avaldis.id
                where valik.sisemine_vaartus = expordivaljad.vali)
    where vali in (select valik.sisemine_vaartus from valik join uus_avaldis on uus_avaldis.id = valik.id);
update valik set sisemine_vaartus = (select avaldis from uus_avaldis where uus_avaldis.id = valik.id)
    where id in (select id from uus_avaldis);
drop table uus_avaldis;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.29',
        valimine_vaartus = '1.0.29'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.29
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

-- the same expressions without aliases; a missing value (NULL) reads "not
-- specified" as an empty one does, and the age counts completed years
create temp table uus_avaldis (id bigint NOT NULL PRIMARY KEY, avaldis nvarchar(2000));
insert into uus_avaldis (id, avaldis) values
    (21, 'case when coalesce(patsient.synniaeg, '''') < ''1900-01-02'' then ''not specified'' else strftime(''%d.%m.%Y'', patsient.synniaeg) end'),
    (22, 'case when coalesce(patsient.isikukood, '''') = '''' then ''not specified'' else patsient.isikukood end'),
    (24, 'case when coalesce(patsient.synniaeg, '''') < ''1900-01-02'' then ''not specified'' else CAST(CAST(strftime(''%Y'', tulemus.aeg) AS integer) - CAST(strftime(''%Y'', patsient.synniaeg) AS integer) - (strftime(''%m-%d'', tulemus.aeg) < strftime(''%m-%d'', patsient.synniaeg)) AS text) end'),
    (25, 'case when coalesce(patsiendiomadused.kaal, 0) = 0 then ''not specified'' else CAST(patsiendiomadused.kaal AS text) end'),
    (26, 'case when coalesce(patsiendiomadused.pikkus, 0) = 0 then ''not specified'' else CAST(patsiendiomadused.pikkus AS text) end'),
    (27, 'case when coalesce(patsiendiomadused.BMI, 0) = 0 then ''not specified'' else CAST(round(patsiendiomadused.BMI,1) AS text) end'),
    (28, 'case when patsiendiomadused.profesioon = '''' then ''not specified'' else patsiendiomadused.profesioon end');
update expordivaljad
    set vali = (select uus_avaldis.avaldis from uus_avaldis join valik on valik.id = uus_avaldis.id
                where valik.sisemine_vaartus = expordivaljad.vali)
    where vali in (select valik.sisemine_vaartus from valik join uus_avaldis on uus_avaldis.id = valik.id);
update valik set sisemine_vaartus = (select avaldis from uus_avaldis where uus_avaldis.id = valik.id)
    where id in (select id from uus_avaldis);
drop table uus_avaldis;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.30',
        valimine_vaartus = '1.0.30'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.30
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table raw_graph add column decoder_signal int NULL;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.31',
        valimine_vaartus = '1.0.31'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.31
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table test_measurement add column dl_2 int NULL;
alter table test_measurement add column s_2 int NULL;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.32',
        valimine_vaartus = '1.0.32'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.32
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

update valik set valimine_vaartus = 'Tap time too long' where id = 66;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.33',
        valimine_vaartus = '1.0.33'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.33
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table tulemus add column dl_2 int NULL;
alter table tulemus add column jaikus_2 int NULL;
insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (79, 'export_vali', 'tulemus.dl', 'dL', 'ShowS2'),
    (80, 'export_vali', 'tulemus.dl_2', 'dL2', NULL),
    (81, 'export_vali', 'tulemus.jaikus_2', 'Stiffness2', NULL);

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.34',
        valimine_vaartus = '1.0.34'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.34
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table myomeeter add column FW_progress int NULL;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.35',
        valimine_vaartus = '1.0.35'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.35
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

-- frequency with two decimals
create temp table uus_avaldis (id bigint NOT NULL PRIMARY KEY, avaldis nvarchar(2000));
insert into uus_avaldis (id, avaldis) values
    (40, 'round(tulemus.sagedus,2)');
update expordivaljad
    set vali = (select uus_avaldis.avaldis from uus_avaldis join valik on valik.id = uus_avaldis.id
                where valik.sisemine_vaartus = expordivaljad.vali)
    where vali in (select valik.sisemine_vaartus from valik join uus_avaldis on uus_avaldis.id = valik.id);
update valik set sisemine_vaartus = (select avaldis from uus_avaldis where uus_avaldis.id = valik.id)
    where id in (select id from uus_avaldis);
drop table uus_avaldis;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.36',
        valimine_vaartus = '1.0.36'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.36
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

update valik set kommentaar = 'ShowS2' where id in (80, 81);

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.37',
        valimine_vaartus = '1.0.37'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.37
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table test_measurement add column s_1 int NULL;
alter table test_measurement add column dl_1 int NULL;
alter table test_measurement add column s2_lut_weight int NULL;
alter table test_measurement add column battery_soc int NULL;
alter table test_measurement add column f_1 int NULL;
alter table test_measurement add column f_2 int NULL;
alter table test_measurement add column f_method nvarchar(255) NULL;
alter table test_measurement add column f_est_method nvarchar(255) NULL;
alter table test_measurement add column fwvers nvarchar(255) NULL;
alter table test_measurement add column d_1 int NULL;
alter table test_measurement add column d_2 int NULL;
alter table tulemus add column dl_1 int NULL;
alter table tulemus add column s_1 int NULL;
alter table tulemus add column s2_lut_weight int NULL;
alter table tulemus add column battery_soc int NULL;
alter table tulemus add column f_method nvarchar(255) NULL;
alter table tulemus add column f_est_method nvarchar(255) NULL;
alter table tulemus add column fwvers nvarchar(255) NULL;
alter table tulemus add column f_1 int NULL;
alter table tulemus add column f_2 int NULL;
alter table tulemus add column d_1 int NULL;
alter table tulemus add column d_2 int NULL;
insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (82, 'export_vali', 'tulemus.s_1', 'Stiffness1', 'ShowS2'),
    (83, 'export_vali', 'tulemus.dl_1', 'dL1', 'ShowS2'),
    (84, 'export_vali', 'tulemus.s2_lut_weight', 'S2 LUTW', 'ShowS2'),
    (85, 'export_vali', 'tulemus.battery_soc', 'Battery SOC', 'ShowS2'),
    (86, 'export_vali', 'tulemus.f_method', 'F method', 'ShowS2'),
    (87, 'export_vali', 'tulemus.f_est_method', 'F est. method', 'ShowS2'),
    (88, 'export_vali', 'tulemus.fwvers', 'Firmware', 'ShowS2'),
    (89, 'export_vali', 'tulemus.f_1', 'F1', 'ShowS2'),
    (90, 'export_vali', 'tulemus.f_2', 'F2', 'ShowS2');
update valik set kommentaar = 'ShowS2' where id in (54, 55, 56, 74, 75, 76);

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.38',
        valimine_vaartus = '1.0.38'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.38
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table device_info add column wrnexcessivenoise int NULL;
alter table device_info add column wrntaptimetoolong int NULL;
alter table device_info add column wrnprobejump int NULL;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.39',
        valimine_vaartus = '1.0.39'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.39
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

-- d_1 and d_2 become float: SQLite changes a column type only by rebuilding the table
create table tulemus_uus (
    tulemus_id bigint NOT NULL PRIMARY KEY,
    m66detud_pattern bigint NOT NULL DEFAULT 0,
    profiil_patternis bigint NOT NULL,
    aeg datetime NOT NULL,
    kestvus int NOT NULL DEFAULT 0,
    kordsus smallint NOT NULL DEFAULT 0,
    dekrement float NOT NULL DEFAULT 0,
    sagedus float NOT NULL DEFAULT 0,
    jaikus float NOT NULL DEFAULT 0,
    roomavus float NOT NULL DEFAULT 0,
    loogastus float NOT NULL DEFAULT 0,
    x int NOT NULL DEFAULT 0,
    y int NOT NULL DEFAULT 0,
    z int NOT NULL DEFAULT 0,
    taptime int NOT NULL DEFAULT 0,
    probemass int NOT NULL DEFAULT 0,
    temperature float NOT NULL DEFAULT 0,
    kirje_loodud datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    kehtiv int NOT NULL DEFAULT 1,
    dl int NULL,
    samplfreq int NULL,
    g0 int NULL,
    g1 int NULL,
    gx0 int NULL,
    gx1 int NULL,
    gz0 int NULL,
    gz1 int NULL,
    excessivenoise int NULL,
    plasticdef int NULL,
    probejump int NULL,
    dl_2 int NULL,
    jaikus_2 int NULL,
    dl_1 int NULL,
    s_1 int NULL,
    s2_lut_weight int NULL,
    battery_soc int NULL,
    f_method nvarchar(255) NULL,
    f_est_method nvarchar(255) NULL,
    fwvers nvarchar(255) NULL,
    f_1 int NULL,
    f_2 int NULL,
    d_1 float NULL,
    d_2 float NULL,
    CONSTRAINT tulemus_FK00 FOREIGN KEY (m66detud_pattern)
        REFERENCES m66detud_pattern (m66detud_pattern_id),
    CONSTRAINT tulemus_FK01 FOREIGN KEY (profiil_patternis)
        REFERENCES profiil_patternis (profiil_patternis_id)
);
insert into tulemus_uus select * from tulemus;
drop table tulemus;
alter table tulemus_uus rename to tulemus;
create index ix_tulemus_m66detud_pattern_profiil_patternis
    on tulemus (m66detud_pattern, profiil_patternis);
create table test_measurement_uus (
    f int NULL,
    d int NULL,
    c int NULL,
    r int NULL,
    s int NULL,
    x int NULL,
    y int NULL,
    z int NULL,
    taptime int NULL,
    probemass int NULL,
    temperature int NULL,
    battery int NULL,
    batteryvolt int NULL,
    delay int NULL,
    preloadforce int NULL,
    preloadgcomp int NULL,
    tapforce int NULL,
    zeropoint int NULL,
    sernum nvarchar(100) NULL,
    swvers nvarchar(100) NULL,
    ucvers nvarchar(100) NULL,
    hwvers nvarchar(100) NULL,
    uid nvarchar(100) NULL,
    time datetime NULL,
    mftime datetime NULL,
    dl int NULL,
    samplfreq int NULL,
    g0 int NULL,
    g1 int NULL,
    gx0 int NULL,
    gx1 int NULL,
    gz0 int NULL,
    gz1 int NULL,
    excessivenoise int NULL,
    plasticdef int NULL,
    probejump int NULL,
    dl_2 int NULL,
    s_2 int NULL,
    s_1 int NULL,
    dl_1 int NULL,
    s2_lut_weight int NULL,
    battery_soc int NULL,
    f_1 int NULL,
    f_2 int NULL,
    f_method nvarchar(255) NULL,
    f_est_method nvarchar(255) NULL,
    fwvers nvarchar(255) NULL,
    d_1 float NULL,
    d_2 float NULL
);
insert into test_measurement_uus select * from test_measurement;
drop table test_measurement;
alter table test_measurement_uus rename to test_measurement;
insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (91, 'export_vali', 'round(tulemus.d_1,2)', 'Decrement1', 'ShowS2'),
    (92, 'export_vali', 'round(tulemus.d_2,2)', 'Decrement2', 'ShowS2');
delete from expordivaljad where vali in
    (select sisemine_vaartus from valik where id in (28, 43, 57, 86, 87, 89, 90));
delete from valik where id in (28, 43, 57, 86, 87, 89, 90);
update valik set valimine_vaartus = 'Measurement ID' where id = 37;
update valik set valimine_vaartus = 'Iteration' where id = 38;
update valik set valimine_vaartus = 'Measurement time' where id = 39;
update valik set valimine_vaartus = 'Tap time' where id = 45;
update valik set valimine_vaartus = 'Tissue' where id = 48;
update valik set valimine_vaartus = 'Device temp' where id = 58;
delete from expordivaljad where expordigrupp_id = 1;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 31), (4, 38), (5, 22), (6, 50), (7, 20), (8, 21), (9, 24), (10, 23),
    (11, 26), (12, 25), (13, 27), (14, 77), (15, 29), (16, 48), (17, 30), (18, 35), (19, 33),
    (20, 34), (21, 36), (22, 40), (23, 42), (24, 82), (25, 81), (26, 84), (27, 79), (28, 83),
    (29, 80), (30, 41), (31, 91), (32, 92), (33, 53), (34, 52), (35, 44), (36, 45), (37, 32),
    (38, 65), (39, 66), (40, 67), (41, 51), (42, 46), (43, 49), (44, 88), (45, 58), (46, 85),
    (47, 60), (48, 74), (49, 75), (50, 76), (51, 54), (52, 55), (53, 56))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 1
    from valjad join valik on valik.id = valjad.valik_id;
delete from expordivaljad where expordigrupp_id = 2;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 38), (4, 22), (5, 20), (6, 21), (7, 23), (8, 26), (9, 25), (10, 27),
    (11, 77), (12, 29), (13, 30), (14, 35), (15, 33), (16, 34), (17, 36), (18, 40), (19, 42),
    (20, 41), (21, 53), (22, 52), (23, 45), (24, 49))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 2
    from valjad join valik on valik.id = valjad.valik_id;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.40',
        valimine_vaartus = '1.0.40'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.40
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (93, 'export_vali', 'CAST(profiil_patternis.interval AS real)/1000', 'Interval', NULL);
update valik set valimine_vaartus = 'Subject ID' where id = 22;
update valik set kommentaar = 'ShowS2' where id in (58, 60);
delete from expordivaljad where expordigrupp_id = 1;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 31), (4, 38), (5, 22), (6, 50), (7, 20), (8, 21), (9, 24), (10, 23),
    (11, 26), (12, 25), (13, 27), (14, 77), (15, 29), (16, 48), (17, 30), (18, 35), (19, 33),
    (20, 34), (21, 36), (22, 40), (23, 42), (24, 82), (25, 81), (26, 84), (27, 79), (28, 83),
    (29, 80), (30, 41), (31, 91), (32, 92), (33, 53), (34, 52), (35, 44), (36, 45), (37, 93),
    (38, 32), (39, 65), (40, 66), (41, 67), (42, 51), (43, 46), (44, 49), (45, 88), (46, 58),
    (47, 85), (48, 60), (49, 74), (50, 75), (51, 76), (52, 54), (53, 55), (54, 56))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 1
    from valjad join valik on valik.id = valjad.valik_id;
delete from expordivaljad where expordigrupp_id = 2;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 38), (4, 22), (5, 20), (6, 21), (7, 23), (8, 26), (9, 25), (10, 27),
    (11, 77), (12, 29), (13, 30), (14, 35), (15, 33), (16, 34), (17, 36), (18, 40), (19, 42),
    (20, 41), (21, 53), (22, 52), (23, 45), (24, 93), (25, 49))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 2
    from valjad join valik on valik.id = valjad.valik_id;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.41',
        valimine_vaartus = '1.0.41'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.41
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

delete from expordivaljad where expordigrupp_id = 2;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 38), (4, 22), (5, 20), (6, 21), (7, 23), (8, 26), (9, 25), (10, 27),
    (11, 77), (12, 29), (13, 30), (14, 35), (15, 33), (16, 34), (17, 36), (18, 40), (19, 42),
    (20, 41), (21, 53), (22, 52), (23, 45), (24, 93), (25, 51), (26, 49))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 2
    from valjad join valik on valik.id = valjad.valik_id;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.42',
        valimine_vaartus = '1.0.42'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.42
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (94, 'export_vali', 'tulemus.probemass', 'Probe mass', NULL);
delete from expordivaljad where expordigrupp_id = 1;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 31), (4, 38), (5, 22), (6, 50), (7, 20), (8, 21), (9, 24), (10, 23),
    (11, 26), (12, 25), (13, 27), (14, 77), (15, 29), (16, 48), (17, 30), (18, 35), (19, 33),
    (20, 34), (21, 36), (22, 40), (23, 42), (24, 82), (25, 81), (26, 84), (27, 79), (28, 83),
    (29, 80), (30, 41), (31, 91), (32, 92), (33, 53), (34, 52), (35, 44), (36, 45), (37, 93),
    (38, 32), (39, 94), (40, 65), (41, 66), (42, 67), (43, 51), (44, 46), (45, 49), (46, 88),
    (47, 58), (48, 85), (49, 60), (50, 74), (51, 75), (52, 76), (53, 54), (54, 55), (55, 56))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 1
    from valjad join valik on valik.id = valjad.valik_id;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.43',
        valimine_vaartus = '1.0.43'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.43
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table tulemus add column coil_temperature float NULL;
alter table test_measurement add column coil_temperature float NULL;
insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (95, 'export_vali', 'tulemus.coil_temperature', 'Solenoid temp', 'ShowS2');
delete from expordivaljad where expordigrupp_id = 1;
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 31), (4, 38), (5, 22), (6, 50), (7, 20), (8, 21), (9, 24), (10, 23),
    (11, 26), (12, 25), (13, 27), (14, 77), (15, 29), (16, 48), (17, 30), (18, 35), (19, 33),
    (20, 34), (21, 36), (22, 40), (23, 42), (24, 82), (25, 81), (26, 84), (27, 79), (28, 83),
    (29, 80), (30, 41), (31, 91), (32, 92), (33, 53), (34, 52), (35, 44), (36, 45), (37, 93),
    (38, 32), (39, 94), (40, 65), (41, 66), (42, 67), (43, 51), (44, 46), (45, 49), (46, 88),
    (47, 58), (48, 95), (49, 85), (50, 60), (51, 74), (52, 75), (53, 76), (54, 54), (55, 55),
    (56, 56))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select (select coalesce(max(id), 0) from expordivaljad) + valjad.jarjekord,
        valik.sisemine_vaartus, valjad.jarjekord, 1
    from valjad join valik on valik.id = valjad.valik_id;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.44',
        valimine_vaartus = '1.0.44'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.44
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

-- the firmware field prints "FW" in front of the firmware text
update expordivaljad set vali = '''FW'' || tulemus.fwvers' where vali like '%FW%';
update valik set sisemine_vaartus = '''FW'' || tulemus.fwvers'
    where liik = 'export_vali' and sisemine_vaartus like '%FW%';

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.45',
        valimine_vaartus = '1.0.45'
    where liik = 'versioon';

-- UPDATE_FOR 1.0.45
-- Eelmine rida on iga uuendusfaili oluline osa.
-- Selle järgi leitakse skriptist õige koht.

alter table device_info add column pf_comp_1c int NULL;
alter table calibration_info add column pf_comp_1c int NULL;

-- uuendame andmebaasi versiooni
update valik
    set sisemine_vaartus = '1.0.46',
        valimine_vaartus = '1.0.46'
    where liik = 'versioon';
