-- The report fixture, on top of the seed content. Every value below is chosen
-- so that the printed numbers can be worked out by hand.
--
-- Subject 300 "Jüri Õunapuu" (groups Runners and Ülikool) was measured with:
--  series 400, pattern "Back" (triple scan): Longis Cap right (entry 340),
--    centre (341, a profile of our own) and left (342); Longis Cerv left only
--    (343); Masseter with side not specified (346). Result 409 is marked
--    invalid and must not move the averages.
--  series 410 and 411, pattern "Calf" (five taps), one week apart, five
--    results each on entry 350.
-- Subject 301 "Anna Lind" (no birth date, weight 0) was measured with
--  series 402, pattern "Lumbar": Longis Lumb left and right, creep 0 on both sides.
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg) values
    (300, 'Jüri', 'Õunapuu', 1, '37505040000', '1975-05-04 00:00:00'),
    (301, 'Anna', 'Lind', 2, NULL, NULL);
insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, pikkus, kirjeldus,
    BMI, profesioon, dominantside) values
    (305, 300, '2026-02-01 09:00:00.000', 82, 180, 'Lower back pain', 25.3, 'Physiotherapist', 2),
    (306, 301, '2026-02-01 09:00:00.000', 0, 168, NULL, 0, NULL, NULL);
insert into patsientidegrupp (patsientidegrupp_id, nimetus) values (380, 'Runners'), (381, 'Ülikool');
insert into patsient_grupis (patsient_grupis_id, patsient, patsientidegrupp) values
    (385, 300, 380), (386, 300, 381);
insert into myomeeter (myomeeter_id, regnr) values (310, 'PX-1042');
insert into protokoll (protokoll_id, nimetus, myomeeter, koht, yles, operaator) values
    (320, 'Clinic', 310, 'Tallinn, Tervise 5', '2026-03-01 08:00:00', 'Dr. Kask');
insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) values (9000, 30, 3, 0, 0, 0);
insert into pattern (pattern_id, nimetus, kordsus) values
    (330, 'Back', 0), (331, 'Lumbar', 0), (332, 'Calf', 5);
insert into profiil_patternis
    (profiil_patternis_id, profiil, pattern, indeks, graafikuga, taptime, delay, interval) values
    (340, 601, 330, 0, 0, 15, 700, 800),
    (341, 9000, 330, 1, 0, 15, 700, 800),
    (342, 571, 330, 2, 0, 15, 700, 800),
    (343, 661, 330, 3, 0, 15, 700, 800),
    (346, 721, 330, 4, 0, 15, 700, 800),
    (347, 841, 331, 0, 0, 15, 500, 1000),
    (348, 871, 331, 1, 0, 15, 500, 1000),
    (350, 601, 332, 0, 0, 15, 700, 800);
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks) values
    (360, 320, 330, 1), (361, 320, 331, 2), (362, 320, 332, 3);
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks) values
    (370, 320, 305, 1), (371, 320, 306, 2);
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    esimenetulemus, kirje_loodud) values
    (400, 360, 370, '2026-03-02 10:00:00', '2026-03-02 12:00:00.000'),
    (402, 361, 371, '2026-03-02 11:00:00', '2026-03-02 12:00:00.000'),
    (410, 362, 370, '2026-03-02 09:00:00', '2026-03-02 12:00:00.000'),
    (411, 362, 370, '2026-03-09 09:00:00', '2026-03-09 12:00:00.000');
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kestvus, kordsus,
    sagedus, dekrement, jaikus, roomavus, loogastus, x, y, z, taptime, kehtiv) values
    (401, 400, 340, '2026-03-02 10:00:01', 15, 1, 15.0, 0.90, 300, 1.10, 20, 0, 5, 0, 15, 1),
    (403, 400, 340, '2026-03-02 10:00:02', 15, 2, 15.2, 0.93, 310, 1.20, 21, 0, 5, 0, 15, 1),
    (404, 400, 340, '2026-03-02 10:00:03', 15, 3, 15.4, 0.96, 320, 1.30, 22, 0, 5, 0, 15, 1),
    (409, 400, 340, '2026-03-02 10:00:04', 15, 4, 99.0, 9.99, 999, 9.99, 99, 0, 5, 0, 15, 0),
    (405, 400, 341, '2026-03-02 10:01:00', 15, 1, 16.0, 0.95, 305, 1.05, 20.5, 0, 5, 0, 15, 1),
    (406, 400, 342, '2026-03-02 10:02:01', 15, 1, 14.0, 0.87, 290, 1.00, 19, 0, 5, 0, 15, 1),
    (407, 400, 342, '2026-03-02 10:02:02', 15, 2, 14.2, 0.87, 292, 1.00, 20, 0, 5, 0, 15, 1),
    (408, 400, 342, '2026-03-02 10:02:03', 15, 3, 14.4, 0.87, 294, 1.00, 21, 0, 5, 0, 15, 1),
    (412, 400, 343, '2026-03-02 10:03:00', 15, 1, 13.0, 0.80, 280, 0.90, 19, 0, 5, 0, 15, 1),
    (413, 400, 346, '2026-03-02 10:04:00', 15, 1, 17.5, 1.50, 400, 1.40, 25, 0, 5, 0, 15, 1),
    (420, 402, 347, '2026-03-02 11:00:00', 15, 1, 12.0, 1.20, 250, 0, 18, 0, 5, 0, 15, 1),
    (421, 402, 348, '2026-03-02 11:01:00', 15, 1, 12.6, 1.26, 260, 0, 18, 0, 5, 0, 15, 1),
    (430, 410, 350, '2026-03-02 09:00:01', 15, 1, 15.0, 1.00, 300.0, 1.00, 20, 0, 5, 0, 15, 1),
    (431, 410, 350, '2026-03-02 09:00:02', 15, 2, 15.2, 1.00, 300.4, 1.10, 21, 0, 5, 0, 15, 1),
    (432, 410, 350, '2026-03-02 09:00:03', 15, 3, 15.4, 1.00, 300.2, 1.20, 22, 0, 5, 0, 15, 1),
    (433, 410, 350, '2026-03-02 09:00:04', 15, 4, 15.6, 1.00, 300.2, 1.30, 23, 0, 5, 0, 15, 1),
    (434, 410, 350, '2026-03-02 09:00:05', 15, 5, 15.8, 1.00, 300.2, 1.40, 24, 0, 5, 0, 15, 1),
    (440, 411, 350, '2026-03-09 09:00:01', 15, 1, 16.0, 1.10, 301.0, 1.05, 20, 0, 5, 0, 15, 1),
    (441, 411, 350, '2026-03-09 09:00:02', 15, 2, 16.2, 1.10, 301.4, 1.15, 21, 0, 5, 0, 15, 1),
    (442, 411, 350, '2026-03-09 09:00:03', 15, 3, 16.4, 1.10, 301.2, 1.25, 22, 0, 5, 0, 15, 1),
    (443, 411, 350, '2026-03-09 09:00:04', 15, 4, 16.6, 1.10, 301.2, 1.35, 23, 0, 5, 0, 15, 1),
    (444, 411, 350, '2026-03-09 09:00:05', 15, 5, 16.8, 1.10, 301.2, 1.45, 24, 0, 5, 0, 15, 1);
