-- Andmebaasi mall: the schema and the initial rows of a new database at version 1.0.28.
-- A new database is this file followed by upgrade.sql, which raises it to the
-- program's version. Never edit a released version here: add a section to
-- upgrade.sql instead, so that new and upgraded files stay equal.
-- Keys are supplied by the writer (never rowid aliases); times are local-time
-- text 'YYYY-MM-DD HH:MM:SS'.

create table patsient (
    patsient_id bigint NOT NULL PRIMARY KEY,
    eesnimi nvarchar(255) NULL,
    perenimi nvarchar(255) NULL,
    sugu smallint NULL DEFAULT 0,
    isikukood nvarchar(11) NULL,
    synniaeg datetime NULL,
    kustutatud datetime NULL,
    indeks int NULL
);

create table patsiendiomadused (
    patsiendiomadused_id bigint NOT NULL PRIMARY KEY,
    patsient bigint NOT NULL DEFAULT 0,
    sisestatud datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    kaal float NULL DEFAULT 0,
    pikkus float NULL DEFAULT 0,
    kirjeldus ntext NULL,
    BMI float NULL,
    profesioon nvarchar(255) NULL,
    dominantside int NULL,
    CONSTRAINT patsiendiomadused_FK00 FOREIGN KEY (patsient) REFERENCES patsient (patsient_id)
);
create index IX_patsiendiomadused on patsiendiomadused (patsient);

create table profesioon (
    profesioon_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NOT NULL,
    kirjeldus ntext NULL
);

create table patsientidegrupp (
    patsientidegrupp_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NOT NULL,
    avalik bit NOT NULL DEFAULT 0
);

create table patsient_grupis (
    patsient_grupis_id bigint NOT NULL PRIMARY KEY,
    patsient bigint NOT NULL,
    patsientidegrupp bigint NOT NULL,
    indeks int NULL,
    CONSTRAINT patsient_grupis_FK00 FOREIGN KEY (patsient) REFERENCES patsient (patsient_id),
    CONSTRAINT patsient_grupis_FK01 FOREIGN KEY (patsientidegrupp)
        REFERENCES patsientidegrupp (patsientidegrupp_id)
);

create table materjaligrupp (
    materjaligrupp_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NULL,
    indeks int NULL DEFAULT 0
);

create table lihasgrupp (
    lihasgrupp_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NULL,
    indeks int NULL DEFAULT 0,
    materjaligrupp bigint NOT NULL DEFAULT 1,
    CONSTRAINT FK_lihasgrupp_materjaligrupp FOREIGN KEY (materjaligrupp)
        REFERENCES materjaligrupp (materjaligrupp_id)
);

create table lihas (
    lihas_id bigint NOT NULL PRIMARY KEY,
    lihasgrupp bigint NULL,
    nimetus nvarchar(255) NULL,
    lyhend nvarchar(50) NULL,
    kirjeldus ntext NULL,
    esialgne bit NOT NULL DEFAULT 0,
    lemmik bit NOT NULL DEFAULT 0,
    materjaligrupp bigint NOT NULL DEFAULT 1,
    kustutatud datetime NULL,
    CONSTRAINT FK_lihas_materjaligrupp FOREIGN KEY (materjaligrupp)
        REFERENCES materjaligrupp (materjaligrupp_id),
    CONSTRAINT lihas_FK00 FOREIGN KEY (lihasgrupp) REFERENCES lihasgrupp (lihasgrupp_id)
);

create table profiil (
    profiil_id bigint NOT NULL PRIMARY KEY,
    lihas bigint NOT NULL DEFAULT 0,
    kehapool smallint NOT NULL DEFAULT 1,
    seisund smallint NULL DEFAULT 0,
    asend smallint NOT NULL DEFAULT 0,
    asukoht smallint NOT NULL DEFAULT 0,
    CONSTRAINT profiil_FK00 FOREIGN KEY (lihas) REFERENCES lihas (lihas_id)
);

create table pattern (
    pattern_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(255) NOT NULL,
    kirjeldus ntext NULL,
    loodud datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    kustutatud datetime NULL,
    saab_muuta bit NOT NULL DEFAULT 1,
    kordsus smallint NOT NULL DEFAULT 0,
    viide smallint NOT NULL DEFAULT 0,
    tuletatud int NULL,
    wrnexcessivenoise int NULL,
    wrnplasticdef int NULL,
    wrnprobejump int NULL,
    indeks int NULL
);

create table profiil_patternis (
    profiil_patternis_id bigint NOT NULL PRIMARY KEY,
    profiil bigint NOT NULL,
    pattern bigint NOT NULL,
    indeks int NOT NULL DEFAULT 0,
    graafikuga bit NOT NULL DEFAULT 0,
    taptime int NOT NULL DEFAULT 0,
    delay int NOT NULL DEFAULT 0,
    interval int NOT NULL DEFAULT 0,
    showfrequency bit NULL,
    showdecrement bit NULL,
    showstiffness bit NULL,
    showcreepability bit NULL,
    showrelaxation bit NULL,
    CONSTRAINT profiil_patternis_FK00 FOREIGN KEY (profiil) REFERENCES profiil (profiil_id),
    CONSTRAINT profiil_patternis_FK01 FOREIGN KEY (pattern) REFERENCES pattern (pattern_id)
);

create table patternidegrupp (
    patternidegrupp_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NOT NULL
);

create table pattern_grupis (
    pattern_grupis_id bigint NOT NULL PRIMARY KEY,
    pattern bigint NOT NULL,
    patternidegrupp bigint NOT NULL,
    indeks int NULL,
    CONSTRAINT pattern_grupis_pattern_FK FOREIGN KEY (pattern) REFERENCES pattern (pattern_id),
    CONSTRAINT pattern_grupis_grupp_FK FOREIGN KEY (patternidegrupp)
        REFERENCES patternidegrupp (patternidegrupp_id)
);

create table myomeeter (
    myomeeter_id bigint NOT NULL PRIMARY KEY,
    regnr nvarchar(16) NOT NULL,
    registreeritud datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    viimati datetime NULL
);

create table protokoll (
    protokoll_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(255) NULL,
    loodud datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    myomeeter bigint NULL,
    koht nvarchar(128) NULL,
    yles datetime NULL,
    alla datetime NULL,
    operaator nvarchar(128) NULL,
    CONSTRAINT protokoll_FK00 FOREIGN KEY (myomeeter) REFERENCES myomeeter (myomeeter_id)
);

create table pattern_protokollis (
    pattern_protokollis_id bigint NOT NULL PRIMARY KEY,
    protokoll bigint NOT NULL,
    pattern bigint NOT NULL,
    indeks smallint NOT NULL DEFAULT 1,
    operaator nvarchar(128) NULL
);
create index ix_pattern_protokollis_pattern on pattern_protokollis (pattern);

create table patsient_protokollis (
    patsient_protokollis_id bigint NOT NULL PRIMARY KEY,
    protokoll bigint NOT NULL,
    patsiendiomadused bigint NOT NULL DEFAULT 0,
    indeks int NOT NULL DEFAULT 1,
    CONSTRAINT patsient_protokollis_FK00 FOREIGN KEY (protokoll) REFERENCES protokoll (protokoll_id),
    CONSTRAINT patsient_protokollis_FK01 FOREIGN KEY (patsiendiomadused)
        REFERENCES patsiendiomadused (patsiendiomadused_id)
);
create index ix_patsient_protokollis_patsiendiomadused
    on patsient_protokollis (patsiendiomadused);

create table m66detud_pattern (
    m66detud_pattern_id bigint NOT NULL PRIMARY KEY,
    pattern_protokollis bigint NOT NULL DEFAULT 0,
    patsient_protokollis bigint NOT NULL DEFAULT 0,
    esimenetulemus datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    kirje_loodud datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    kustutatud datetime NULL,
    CONSTRAINT m66detud_pattern_FK00 FOREIGN KEY (pattern_protokollis)
        REFERENCES pattern_protokollis (pattern_protokollis_id),
    CONSTRAINT m66detud_pattern_FK01 FOREIGN KEY (patsient_protokollis)
        REFERENCES patsient_protokollis (patsient_protokollis_id)
);
create index ix_m66detud_pattern_protkoll_person_pattern
    on m66detud_pattern (pattern_protokollis, patsient_protokollis);

create table tulemus (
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
    CONSTRAINT tulemus_FK00 FOREIGN KEY (m66detud_pattern)
        REFERENCES m66detud_pattern (m66detud_pattern_id),
    CONSTRAINT tulemus_FK01 FOREIGN KEY (profiil_patternis)
        REFERENCES profiil_patternis (profiil_patternis_id)
);
create index ix_tulemus_m66detud_pattern_profiil_patternis
    on tulemus (m66detud_pattern, profiil_patternis);

create table graafik (
    graafik_id bigint NOT NULL PRIMARY KEY,
    tulemus bigint NOT NULL,
    nulltelg smallint NOT NULL,
    CONSTRAINT graafik_FK00 FOREIGN KEY (tulemus) REFERENCES tulemus (tulemus_id)
);

create table gpunkt (
    gpunkt_id bigint NOT NULL PRIMARY KEY,
    graafik bigint NOT NULL DEFAULT 0,
    indeks int NOT NULL DEFAULT 0,
    vaartus float NOT NULL DEFAULT 0,
    CONSTRAINT gpunkt_FK00 FOREIGN KEY (graafik) REFERENCES graafik (graafik_id)
);

create table vanusegrupp (
    vanusegrupp_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NULL,
    miinimum real NOT NULL DEFAULT 0,
    maksimum real NULL DEFAULT 0
);

create table kaalugrupp (
    kaalugrupp_id bigint NOT NULL PRIMARY KEY,
    nimetus nvarchar(64) NOT NULL,
    miinimum float NULL DEFAULT 0,
    maksimum float NULL DEFAULT 0
);

create table norm (
    norm_id bigint NOT NULL PRIMARY KEY,
    profiil bigint NOT NULL,
    vanusegrupp bigint NOT NULL,
    kaalugrupp bigint NOT NULL,
    profesioon bigint NULL DEFAULT 0,
    sugu smallint NOT NULL DEFAULT 0,
    dnorm float NOT NULL DEFAULT 0,
    dshalve float NOT NULL DEFAULT 0,
    jnorm float NOT NULL DEFAULT 0,
    jshalve float NOT NULL DEFAULT 0,
    snorm float NOT NULL DEFAULT 0,
    sshalve float NOT NULL DEFAULT 0,
    CONSTRAINT norm_FK00 FOREIGN KEY (profiil) REFERENCES profiil (profiil_id),
    CONSTRAINT norm_FK01 FOREIGN KEY (vanusegrupp) REFERENCES vanusegrupp (vanusegrupp_id),
    CONSTRAINT norm_FK02 FOREIGN KEY (kaalugrupp) REFERENCES kaalugrupp (kaalugrupp_id),
    CONSTRAINT norm_FK03 FOREIGN KEY (profesioon) REFERENCES profesioon (profesioon_id)
);

create table NewNorms (
    id bigint NOT NULL PRIMARY KEY,
    norm_id bigint NULL,
    Muscle nvarchar(255) NULL,
    Sex nvarchar(255) NULL,
    State nvarchar(255) NULL,
    position nvarchar(255) NULL,
    Bisection nvarchar(255) NULL,
    gr_age nvarchar(255) NULL,
    gr_bmi nvarchar(255) NULL,
    Frequency float NULL,
    Decrement float NULL,
    Stiffness float NULL,
    freq_sd float NULL,
    decrem_sd float NULL,
    stiff_sd float NULL
);

create table valik (
    id bigint NOT NULL PRIMARY KEY,
    liik nvarchar(50) NULL,
    sisemine_vaartus nvarchar(2000) NULL,
    valimine_vaartus nvarchar(50) NULL,
    kommentaar nvarchar(50) NULL
);
create index IX_valik on valik (sisemine_vaartus, valimine_vaartus, liik);

create table expordigrupp (
    id bigint NOT NULL PRIMARY KEY,
    nimi nvarchar(50) NOT NULL,
    systeemne bit NOT NULL DEFAULT 0
);

create table expordivaljad (
    id bigint NOT NULL PRIMARY KEY,
    vali nvarchar(2000) NULL,
    jarjekord int NOT NULL,
    expordigrupp_id bigint NOT NULL
);

-- Device service tables: the writer deletes all rows before each operation.
create table device_info (
    static_prld int NULL,
    dyn_prld int NULL,
    tap_force int NULL,
    probe_mass int NULL,
    dim_display int NULL,
    display_off int NULL,
    suspend int NULL,
    power_down int NULL,
    g0 int NULL,
    g1 int NULL,
    gx0 int NULL,
    gx1 int NULL,
    gz0 int NULL,
    gz1 int NULL,
    temp_enabled int NULL,
    temp_max_off int NULL,
    temp_max_warn int NULL,
    temp_min_off int NULL,
    temp_min_warn int NULL
);

create table calibration_info (
    uid bigint NULL,
    successful int NULL,
    gcforce int NULL,
    gcforcem int NULL,
    g0 int NULL,
    g1 int NULL,
    gx0 int NULL,
    gx1 int NULL,
    gz0 int NULL,
    gz1 int NULL
);

create table test_measurement (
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
    probejump int NULL
);

create table raw_graph (
    position int NULL,
    value int NULL,
    smooth_value int NULL
);

create table graph (
    position int NULL,
    value int NULL
);

create table test_spekter (
    position int NULL,
    freqency float NULL,
    fft_mag_lin float NULL,
    fft_mag_log float NULL
);

create table device_message (
    tekst nvarchar(4000) NULL
);

create table download_queue (
    uid bigint NULL,
    seq int NULL,
    downloaded int NULL
);

create table post_update_scripts (
    tekst nvarchar(4000) NULL
);

-- Lookup values (liik = kind of value).
insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (1, 'sugu', '2', 'Female', NULL),
    (2, 'sugu', '1', 'Male', NULL),
    (78, 'sugu', '0', 'not specified', NULL),
    (3, 'jahei', 'false', 'No', NULL),
    (4, 'jahei', 'true', 'Yes', NULL),
    (5, 'profiil_kehapool', '0', 'not specified', NULL),
    (6, 'profiil_kehapool', '1', 'Left', NULL),
    (7, 'profiil_kehapool', '2', 'Right', NULL),
    (59, 'profiil_kehapool', '3', 'Center', NULL),
    (8, 'profiil_seisund', '0', 'Relaxed', NULL),
    (9, 'profiil_seisund', '1', 'Contracted', NULL),
    (10, 'profiil_asend', '0', 'Lying', NULL),
    (11, 'profiil_asend', '1', 'Sitting', NULL),
    (12, 'profiil_asend', '2', 'Standing', NULL),
    (13, 'profiil_asukoht', '0', 'Central', NULL),
    (14, 'profiil_asukoht', '1', 'Superior', NULL),
    (15, 'profiil_asukoht', '2', 'Inferior', NULL),
    (16, 'profiil_asukoht', '3', 'Medial', NULL),
    (17, 'profiil_asukoht', '4', 'Lateral', NULL),
    (18, 'versioon', '1.0.28', '1.0.28', 'Tarkvara vastavus'),
    (19, 'palvex_timedelta', '120', '120', 'Lubatud ajavahe seadme ja arvuti vahel'),
    (63, 'rakendus_liik', 'PalvexPro', 'PalvexPro', NULL),
    (64, 'device_rotate_control', '1', '1', 'Seadme pööramise kontrolli lipuke');

-- Ekspordiväljade kataloog, as it stood at 1.0.28 (upgrade.sql brings it up to date).
-- The expressions are SQLite: strings join with ||, conversions use CAST and strftime.
insert into valik (id, liik, sisemine_vaartus, valimine_vaartus, kommentaar) values
    (20, 'export_vali', 'patsient.eesnimi || '' '' || patsient.perenimi', 'Subject name', NULL),
    (21, 'export_vali', 'strftime(''%d.%m.%Y'', patsient.synniaeg)', 'Birth date', NULL),
    (22, 'export_vali', 'patsient.isikukood', 'Personal code', NULL),
    (23, 'export_vali', 'gender.valimine_vaartus', 'Gender', NULL),
    (24, 'export_vali', 'CAST(strftime(''%Y'', tulemus.aeg) AS integer) - CAST(strftime(''%Y'', patsient.synniaeg) AS integer)', 'Age', NULL),
    (25, 'export_vali', 'patsiendiomadused.kaal', 'Weight', NULL),
    (26, 'export_vali', 'patsiendiomadused.pikkus', 'Height', NULL),
    (27, 'export_vali', 'round(patsiendiomadused.BMI,1)', 'BMI', NULL),
    (28, 'export_vali', 'patsiendiomadused.profesioon', 'Profession', NULL),
    (29, 'export_vali', 'pattern.nimetus', 'Pattern', NULL),
    (30, 'export_vali', 'lihas.nimetus', 'Object', NULL),
    (31, 'export_vali', 'case when pattern.kordsus=0 then ''Triplescan'' else ''Multiscan'' end', 'Mode', NULL),
    (32, 'export_vali', 'pattern.kordsus', 'Tap Qty', NULL),
    (33, 'export_vali', 'asend.valimine_vaartus', 'Position', NULL),
    (34, 'export_vali', 'kehapool.valimine_vaartus', 'Side', NULL),
    (35, 'export_vali', 'asukoht.valimine_vaartus', 'Location', NULL),
    (36, 'export_vali', 'seisund.valimine_vaartus', 'State', NULL),
    (37, 'export_vali', 'tulemus.tulemus_id', 'Result ID', NULL),
    (38, 'export_vali', 'tulemus.kordsus', 'Repetition', NULL),
    (39, 'export_vali', 'tulemus.aeg', 'Time', NULL),
    (40, 'export_vali', 'round(tulemus.sagedus,1)', 'Frequency', NULL),
    (41, 'export_vali', 'round(tulemus.dekrement,2)', 'Decrement', NULL),
    (42, 'export_vali', 'tulemus.jaikus', 'Stiffness', NULL),
    (43, 'export_vali', 'tulemus.taptime', 'Tap time setting', NULL),
    (44, 'export_vali', 'case when profiil_patternis.graafikuga=1 then ''+'' else ''--'' end', 'Accel.Graph', NULL),
    (45, 'export_vali', 'tulemus.kestvus', 'Duration', NULL),
    (46, 'export_vali', 'protokoll.koht', 'Address', NULL),
    (48, 'export_vali', 'materjaligrupp.nimetus', 'Material', NULL),
    (49, 'export_vali', 'myomeeter.regnr', 'Device SN', NULL),
    (50, 'export_vali', 'patsiendiomadused.kirjeldus', 'Description', NULL),
    (51, 'export_vali', 'protokoll.operaator', 'Operator', NULL),
    (52, 'export_vali', 'round(tulemus.roomavus,2)', 'Creep', NULL),
    (53, 'export_vali', 'round(tulemus.loogastus,1)', 'Relaxation', NULL),
    (54, 'export_vali', 'tulemus.x', 'X', NULL),
    (55, 'export_vali', 'tulemus.y', 'Y', NULL),
    (56, 'export_vali', 'tulemus.z', 'Z', NULL),
    (57, 'export_vali', 'tulemus.probemass', 'Probe mass', NULL),
    (58, 'export_vali', 'tulemus.temperature', 'Temperature', NULL),
    (60, 'export_vali', 'sqrt(power((CAST(x-gx0 AS real)/case when coalesce(gx1, 0)=0 then 261 else gx1 end),2)+power((CAST(y-g0 AS real)/case when coalesce(g1, 0)=0 then 261 else g1 end),2)+power((CAST(z-gz0 AS real)/case when coalesce(gz1, 0)=0 then 261 else gz1 end),2))', 'Gravity', NULL),
    (65, 'export_vali', 'round(CAST(tulemus.excessivenoise AS real)/1000,0)', 'Excessive noise', NULL),
    (66, 'export_vali', 'round(CAST(tulemus.plasticdef AS real)/1000,0)', 'Plastic deformation', NULL),
    (67, 'export_vali', 'round(CAST(tulemus.probejump AS real)/1000,0)', 'Probe jump off', NULL),
    (74, 'export_vali', '(CAST(x-gx0 AS real)/case when coalesce(gx1, 0)=0 then 261 else gx1 end)', 'Gx', NULL),
    (75, 'export_vali', '(CAST(y-g0 AS real)/case when coalesce(g1, 0)=0 then 261 else g1 end)', 'Gy', NULL),
    (76, 'export_vali', '(CAST(z-gz0 AS real)/case when coalesce(gz1, 0)=0 then 261 else gz1 end)', 'Gz', NULL),
    (77, 'export_vali', 'domside.valimine_vaartus', 'Dominant side', NULL);

insert into expordigrupp (id, nimi, systeemne) values
    (1, 'All fields', 1),
    (2, 'Standard export', 1);

-- Set 1 holds every catalogue row in key order; set 2 the standard selection.
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select row_number() over (order by id), sisemine_vaartus, row_number() over (order by id), 1
    from valik where liik = 'export_vali';
with valjad (jarjekord, valik_id) as (values
    (1, 37), (2, 39), (3, 38), (4, 22), (5, 20), (6, 21), (7, 23), (8, 26), (9, 25), (10, 27),
    (11, 29), (12, 30), (13, 35), (14, 33), (15, 34), (16, 36), (17, 40), (18, 42), (19, 41),
    (20, 53), (21, 52), (22, 45), (23, 49))
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id)
    select 5903738802621508000 + valjad.jarjekord, valik.sisemine_vaartus, valjad.jarjekord, 2
    from valjad join valik on valik.id = valjad.valik_id;

insert into materjaligrupp (materjaligrupp_id, nimetus, indeks) values
    (1, 'Muscle', 1), (2, 'Tendon', 2), (3, 'Ligament', 3), (4, 'Other', 4);

-- The same four body regions for every tissue kind: key = 4 * (kind - 1) + indeks.
with piirkond (indeks, nimetus) as (values
    (1, 'Head and Neck'), (2, 'Trunk'), (3, 'Pectoral Girdle and Upper Limbs'),
    (4, 'Pelvic Girdle and Lower Limbs'))
insert into lihasgrupp (lihasgrupp_id, nimetus, indeks, materjaligrupp)
    select 4 * (materjaligrupp_id - 1) + piirkond.indeks, piirkond.nimetus, piirkond.indeks,
        materjaligrupp_id
    from materjaligrupp, piirkond;

insert into lihas (lihas_id, lihasgrupp, nimetus, lyhend, esialgne, materjaligrupp) values
    (30, 1, 'Longis Cap', NULL, 1, 1),
    (31, 1, 'Longis Cerv', NULL, 1, 1),
    (32, 1, 'Masseter', NULL, 1, 1),
    (62, 1, 'Orbicul Oris', NULL, 1, 1),
    (63, 1, 'Sternocleid', NULL, 1, 1),
    (33, 2, 'Longis Lumb', NULL, 1, 1),
    (34, 2, 'Longis Thor', NULL, 1, 1),
    (35, 2, 'Rectus Abd', NULL, 1, 1),
    (36, 2, 'Teres Major', NULL, 1, 1),
    (65, 2, 'External Obl', NULL, 1, 1),
    (66, 2, 'Latis Dorsi', NULL, 1, 1),
    (92, 2, 'Erector Spin', 'ere', 1, 1),
    (37, 3, 'Abd Dig Min', NULL, 1, 1),
    (38, 3, 'Abd Poll Br', 'the', 1, 1),
    (39, 3, 'Add Pollicis', 'adp', 1, 1),
    (40, 3, 'Anconeus', NULL, 1, 1),
    (41, 3, 'Bic Br c br', NULL, 1, 1),
    (42, 3, 'Bic Br c l', NULL, 1, 1),
    (43, 3, 'Brachiorad', NULL, 1, 1),
    (44, 3, 'Deltoideus', NULL, 1, 1),
    (45, 3, 'Ext Car R br', NULL, 1, 1),
    (46, 3, 'Ext Car R l', NULL, 1, 1),
    (47, 3, 'Ext Car Uln', NULL, 1, 1),
    (48, 3, 'Ext Dig Min', NULL, 1, 1),
    (49, 3, 'Ext Digitor', 'exd', 1, 1),
    (50, 3, 'Flex Car R', 'flc', 1, 1),
    (51, 3, 'Flex Car Uln', NULL, 1, 1),
    (52, 3, 'Infraspin', NULL, 1, 1),
    (53, 3, 'Palmaris L', NULL, 1, 1),
    (54, 3, 'Pector Maj', NULL, 1, 1),
    (55, 3, 'Pronator Ter', NULL, 1, 1),
    (56, 3, 'Trapez lw p', NULL, 1, 1),
    (57, 3, 'Trapez md p', 'trc', 1, 1),
    (58, 3, 'Trapez up p', 'trs', 1, 1),
    (59, 3, 'Tric Br c lt', NULL, 1, 1),
    (60, 3, 'Tric Br c l', NULL, 1, 1),
    (61, 3, 'Tric Br c m', NULL, 1, 1),
    (67, 4, 'Abd Hallucis', NULL, 1, 1),
    (68, 4, 'Add Longus', NULL, 1, 1),
    (69, 4, 'Bic Fem c br', NULL, 1, 1),
    (70, 4, 'Bic Fem c l', NULL, 1, 1),
    (71, 4, 'Ext Dig L', NULL, 1, 1),
    (72, 4, 'Ext Hall br', NULL, 1, 1),
    (73, 4, 'Flex Dig Br', NULL, 1, 1),
    (74, 4, 'Flex Dig L', NULL, 1, 1),
    (75, 4, 'Gastr c lt', NULL, 1, 1),
    (76, 4, 'Gastr c m', 'gas', 1, 1),
    (77, 4, 'Gluteus Max', NULL, 1, 1),
    (78, 4, 'Gracilis', NULL, 1, 1),
    (79, 4, 'Peroneus L', NULL, 1, 1),
    (80, 4, 'Peroneus Trt', NULL, 1, 1),
    (81, 4, 'Rect Femoris', NULL, 1, 1),
    (82, 4, 'Sartor dst p', NULL, 1, 1),
    (83, 4, 'Sartor prx p', NULL, 1, 1),
    (84, 4, 'Semitend', NULL, 1, 1),
    (85, 4, 'Tens Fas Lat', NULL, 1, 1),
    (86, 4, 'Tibialis Ant', 'tib', 1, 1),
    (93, 4, 'Vastus lt', NULL, 1, 1),
    (94, 4, 'Vastus m', NULL, 1, 1);

-- 90 profiles per built-in object (side 0-2, state 0-1, posture 0-2, location 0-4),
-- consecutive keys from the object's first key with the location changing fastest.
with recursive n (i) as (select 0 union all select i + 1 from n where i < 89),
esimene (lihas, voti) as (
    select lihas_id,
        case
            when lihas_id between 30 and 61 then 541 + 90 * (lihas_id - 30)
            when lihas_id between 67 and 86 then 3421 + 90 * (lihas_id - 67)
            when lihas_id = 92 then 5604
            when lihas_id = 62 then 5694
            when lihas_id = 63 then 5784
            when lihas_id = 65 then 5874
            when lihas_id = 66 then 5964
        end
    from lihas where lihas_id not in (93, 94))
insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht)
    select esimene.voti + n.i, esimene.lihas, n.i / 30, (n.i / 15) % 2, (n.i / 5) % 3, n.i % 5
    from esimene, n;

insert into vanusegrupp (vanusegrupp_id, nimetus, miinimum, maksimum) values
    (1, 'Young', 0, 35), (10, 'Old', 35, 300);

insert into profesioon (profesioon_id, nimetus) values (1, 'Specialist');
