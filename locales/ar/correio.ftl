### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = القراءة
correio-etapa-gravacao = الكتابة

## Situação e tipo da caixa

correio-estado-integro = سليم: لا شيء يحتاج إلى إصلاح
correio-estado-reparavel = تالف، لكن كل الرسائل تعود كاملة
correio-estado-parcial = تالف: بعض الرسائل تعود ناقصة
correio-estado-sem-conteudo = لم يُعثر على أي رسالة
correio-situacao = الحالة: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = PST قديم (ANSI، Outlook 97–2002)
correio-tipo-ost = OST (ذاكرة التخزين المؤقت لـ Outlook/Exchange)
correio-tipo-mbox = صندوق بريد MBOX

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = العناصر المستردة
correio-pasta-raiz = (جذر الملف)
correio-pasta-mensagens = الرسائل
correio-pasta-sem-nome = مجلد
correio-sem-assunto = بلا موضوع
correio-anexo = مرفق
correio-caixa = صندوق البريد

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }، { $tamanho }: المجلدات { $pastas } والرسائل { $mensagens }.
correio-pst-nome-caixa = اسم صندوق البريد: { $nome }
correio-pst-cabecalho = ترويسة الملف تالفة؛ تم التعرف على التنسيق من المحتوى.
correio-pst-cortado = الملف مقطوع (نسخ أو تنزيل لم يكتمل)؛ ضاع ما كان في نهايته.
correio-pst-indices = كانت الفهارس الداخلية تالفة؛ عُثر على الرسائل بفحص الملف بأكمله.
correio-pst-nomes-achados = لم تكن خريطة أسماء الخصائص في الفهرس؛ عُثر عليها بين كتل الملف.
correio-pst-achadas = مجلدات ورسائل اختفت من القوائم ثم عُثر عليها من جديد: { $pastas } و{ $mensagens }.
correio-pst-sem-pasta = رسائل فقدت مجلدها (تذهب إلى "{ $pasta }"): { $n }.
correio-pst-danificadas = رسائل بها أجزاء تالفة (تعود ناقصة): { $n }.
correio-pst-ilegiveis = رسائل لم يعد من الممكن قراءتها: { $n }.
correio-pst-ost = ملف OST هو النسخة المحلية لحساب Exchange أو Outlook.com؛ يُفتح ملف PST الجديد في أي Outlook دون الحاجة إلى الحساب.
correio-pst-senha = كان لصندوق البريد كلمة مرور Outlook؛ يخرج ملف PST الجديد بلا كلمة مرور.

## Diagnóstico de MBOX

correio-mbox-resumo = صندوق بريد MBOX، { $tamanho }: الرسائل { $mensagens } (الكاملة منها { $inteiras }).
correio-mbox-sem-separador = رسائل فقدت السطر الذي يفصل بين رسالة وأخرى: { $n }.
correio-mbox-separador-falso = رسائل انقسمت إلى قسمين بسبب سطر "From " في النص: { $n }.
correio-mbox-zerado = رسائل بها مقاطع مصفّرة على القرص: { $n }.
correio-mbox-cortadas = رسائل مقطوعة في نهايتها: { $n }.
correio-mbox-repetidas = رسائل مكررة: { $n }.

## Gravação

correio-conferindo = جارٍ التحقق من البصمة الرقمية للملف الأصلي (SHA-256) قبل البدء.
correio-original-aberto = فُتح الملف الأصلي للقراءة فقط. حُفظت البصمة الرقمية (SHA-256 { $hash }…).
correio-original-igual = ما زال الملف الأصلي كما هو تمامًا (تم التحقق من SHA-256).
correio-gravando-pst = جارٍ كتابة ملف PST الجديد.
correio-dividido = قُسّمت النتيجة إلى ملفات PST عددها { $n }.
correio-convertendo = جارٍ تحويل الرسائل إلى { $formato }.
correio-fragmentos = مقاطع متفرقة بلا ترويسة بريد إلكتروني، تُركت جانبًا: { $n }.
correio-salvas = الرسائل المحفوظة: { $n }.
correio-incompletas = خرجت ناقصة (أجزاء مفقودة في الملف الأصلي): { $n }.
correio-ilegiveis = رسائل تعذرت قراءتها: { $n }.
correio-sistema = عناصر داخلية في Outlook (مجلدات النظام) لم تُنسخ، لأن Outlook يعيد إنشاءها بنفسه: { $n }.
correio-rotulo-reparado = { $base } (مُصلَح)
correio-rotulo-sem-data = { $base } (بلا تاريخ)
correio-rotulo-parte = { $base } (الجزء { $parte })
correio-dividir-ano = سنة

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - تقرير
correio-rel-original = الأصل:
correio-rel-tamanho = الحجم:
correio-rel-resultado = النتيجة:
correio-rel-passos = خطوة بخطوة
correio-rel-nome = { $nome } - تقرير

## Erros de comandos e tarefas

correio-erro-sem-pst = لم أجد أي بيانات PST أو OST في هذا الملف.
correio-erro-ler = تعذرت قراءة الملف: { $erro }
correio-erro-pasta = اختر ملف صندوق البريد (.pst أو .ost أو .mbox)، لا مجلدًا.
correio-erro-nenhuma-aberta = لا يوجد صندوق بريد مفتوح.
correio-erro-mensagem = لم يعد من الممكن قراءة هذه الرسالة.
correio-erro-sem-mensagens = لم أجد رسائل بريد إلكتروني في هذا الملف
correio-erro-mbox-pst = التحويل من MBOX إلى PST غير متاح بعد؛ احفظ بتنسيق MBOX أو EML
correio-erro-divisao = "{ $texto }" ليس "{ $ano }" ولا حجمًا بوحدة GB
correio-erro-salvar = تعذر الحفظ: { $erro }
correio-erro-relatorio = تعذرت كتابة التقرير: { $erro }

correio-pst-alem-do-fim = أجزاء ما زالت الفهارس تشير إليها، لكنها كانت بعد موضع قطع الملف وضاعت: { $n }.
correio-pst-indices-perdidos = أجزاء من الفهارس الداخلية تعذرت استعادتها (ربما ضاعت الرسائل المسجلة فيها): { $n }.
correio-pst-perdidas = مجلدات ورسائل ما زالت القوائم تعرضها لكنها لم تعد موجودة في الملف (ضائعة): { $pastas } و{ $mensagens }.
correio-pst-nomes = كان جدول أسماء الخصائص تالفًا؛ قد تنقص الرسائلَ حقولٌ مسماة (مثل التصنيفات وتفاصيل المواعيد وجهات الاتصال).
correio-colunas-demais = أعمدة قوائم المستلمين التي تجاوزت حد الصيغة البالغ 255 وتُركت: { $n }.
correio-nomes-cheios = خصائص مسماة تُركت لأن خريطة الأسماء في ملف PST الجديد امتلأت: { $n }.
correio-tipos-invalidos = خصائص من نوع غير صالح (غير مقروءة في الأصل) تُركت: { $n }.
correio-recusada = رسالة أكبر مما يتسع له تنسيق PST، تُركت خارجًا.
correio-recusadas = رسائل أكبر مما يتسع له تنسيق PST، تُركت خارجًا: { $n }.

## الحفظ: أسباب الفشل التي يستطيع المستخدم معالجتها

correio-erro-pasta-sem-permissao = لا توجد صلاحية للكتابة في المجلد { $pasta }. انسخ صندوق البريد إلى مجلد خاص بك يمكنك الكتابة فيه (مثل المستندات) وافتح تلك النسخة.
correio-erro-pasta-so-leitura = المجلد { $pasta } على قرص للقراءة فقط. انسخ صندوق البريد إلى مجلد خاص بك يمكنك الكتابة فيه (مثل المستندات) وافتح تلك النسخة.
correio-erro-disco-cheio = امتلأ قرص المجلد { $pasta }. حرّر مساحة عليه، أو انسخ صندوق البريد إلى قرص فيه مساحة أكبر وافتح تلك النسخة.
correio-erro-pasta-sumiu = المجلد { $pasta } لم يعد موجودًا (أُزيل القرص أو حُذف المجلد). تحقق من القرص، أو انسخ صندوق البريد إلى مجلد خاص بك وافتح تلك النسخة.
correio-erro-caminho-longo = مسار المجلد { $pasta } طويل جدًا. انسخ صندوق البريد إلى مجلد مساره قصير (مثل المستندات) وافتح تلك النسخة.
correio-erro-disco = حدث خطأ في قرص المجلد { $pasta } أثناء الكتابة. تحقق من القرص، أو انسخ صندوق البريد إلى قرص آخر وافتح تلك النسخة.
correio-erro-pasta-link = { $pasta } اختصار (رابط رمزي) إلى مكان آخر، والحفظ لا يمر عبر الاختصارات. احذف هذا الاختصار أو غيّر اسمه، أو انسخ صندوق البريد إلى مجلد آخر وافتح تلك النسخة.
correio-erro-sem-leitura = لا توجد صلاحية لقراءة { $caminho }. انسخ صندوق البريد إلى مجلد خاص بك (مثل المستندات) وافتح تلك النسخة.
correio-original-encolheu = تقلّص الملف الأصلي أو اختفى أثناء الحفظ (أُزيل القرص أو انقطعت الشبكة أو غيّره برنامج آخر)؛ لم يُكتب شيء في مجلد الإخراج.
correio-rascunhos-recolhidos = مجلدات عمل تركها حفظ متوقف، حُذفت: { $n }.
